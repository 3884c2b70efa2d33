#include "exchange/phrase_fingerprint.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "format/letter_form.h"
#include "format/phrase_entry.h"
#include "format/script_bytes.h"
#include "session/phrase_states.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

const QString SourceOriginal = QStringLiteral("original");
const QString SourcePhrase = QStringLiteral("phrase");

} // namespace

const ScriptOriginal* heldOriginal(const Workspace& ws, const std::optional<ScriptOriginal>& original)
{
    return original && original->entries.size() == ws.Entries.size() ? &*original : nullptr;
}

std::string exchangedText(std::string_view text, bool bodyPhrase)
{
    return withReadableYa(text, bodyPhrase);
}

std::vector<std::string> exchangedPhrases(const Workspace& ws, const ScriptOriginal* original)
{
    const std::vector<std::string> readable = readablePhrases(ws);
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    std::vector<std::string> texts;
    texts.reserve(ws.Entries.size());
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        if (states[i] == PhraseState::Untouched || states[i] == PhraseState::Decoded)
            texts.push_back(readableOriginal(ws, *original, i));
        else
            texts.push_back(exchangedText(readable[i], isBodyEntry(ws, i)));
    }
    return texts;
}

std::string readableOriginal(const Workspace& ws, const ScriptOriginal& original, size_t index)
{
    return exchangedText(entryText(original.decoded.at(index)), isBodyEntry(ws, index));
}

QString phraseFingerprint(std::string_view readable)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(readable.data(), qsizetype(readable.size())),
                                                       QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.first(8).toHex());
}

QString exportedPhraseText(const ExportedPhrase& exported)
{
    return exported.fingerprint + QStringLiteral(", source: ") +
           (exported.sourceIsOriginal ? SourceOriginal : SourcePhrase);
}

std::optional<ExportedPhrase> parseExportedPhrase(QStringView text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9a-f]{16}), source: (original|phrase)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    return ExportedPhrase{match.captured(1), match.captured(2) == SourceOriginal};
}

} // namespace velmora
