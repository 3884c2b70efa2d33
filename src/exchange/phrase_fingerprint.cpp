/*
 * Turns phrases into the readable text that exchange files carry, and condenses such a text into a
 * short fingerprint that is written to and parsed from one line of text. The original passes
 * through heldOriginal first, so that its phrases can be matched to the script's by index.
 * exchangedText is applied to phrase and original alike, which keeps their fingerprints
 * comparable.
 */
#include "exchange/phrase_fingerprint.h"

#include <QRegularExpression>

#include "exchange/exchange_bytes.h"
#include "format/letter_form.h"
#include "format/phrase_entry.h"
#include "format/script_bytes.h"
#include "session/phrase_states.h"
#include "workspace/digest.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

constexpr const char* SourceOriginal = "original";
constexpr const char* SourcePhrase = "phrase";

} // namespace

const ScriptOriginal* heldOriginal(const Workspace& ws, const std::optional<ScriptOriginal>& original)
{
    // The pointer looks into the caller's optional, so it is valid only while that optional lives.
    // With 12 phrases against 11 it is null.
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
        // Dereferences `original`, so this relies on phraseStates giving neither state when there
        // is none.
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
    // Export fingerprints every phrase of the game: the digits are written straight into
    // the fingerprint.
    const std::string digest = digestOf(DigestKind::Sha256, readable);
    constexpr char Digits[] = "0123456789abcdef";
    constexpr qsizetype Bytes = 8;
    QString fingerprint(2 * Bytes, Qt::Uninitialized);
    QChar* digit = fingerprint.data();
    // Must fill all 16 characters, as the string starts uninitialized. A byte 0x3C becomes '3',
    // then 'c'; the uint8_t cast keeps bytes from 0x80 up from giving a negative index.
    for (qsizetype i = 0; i < Bytes; ++i) {
        *digit++ = QLatin1Char(Digits[uint8_t(digest[i]) >> 4]);
        *digit++ = QLatin1Char(Digits[uint8_t(digest[i]) & 0xF]);
    }
    return fingerprint;
}

void appendExportedPhrase(std::string& out, const ExportedPhrase& exported)
{
    appendUtf8(out, exported.fingerprint);
    out += ", source: ";
    out += exported.sourceIsOriginal ? SourceOriginal : SourcePhrase;
}

QString exportedPhraseText(const ExportedPhrase& exported)
{
    std::string text;
    appendExportedPhrase(text, exported);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<ExportedPhrase> parseExportedPhrase(QStringView text)
{
    // Spells out the words of SourceOriginal and SourcePhrase, so they must change together.
    // Fifteen digits or an upper-case one give no record.
    static const QRegularExpression form(QStringLiteral("^([0-9a-f]{16}), source: (original|phrase)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    return ExportedPhrase{match.captured(1), match.captured(2) == QLatin1String(SourceOriginal)};
}

} // namespace velmora
