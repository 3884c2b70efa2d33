#include "exchange/po_file.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "edit/phrase_commit.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_bytes.h"
#include "exchange/phrase_fingerprint.h"

namespace velmora {

namespace {

// As gettext's own tools write a header: the translator's fields hold gettext's
// placeholders until an editor such as Poedit fills them in. A template's is marked
// fuzzy, as xgettext marks it, and leaves the language to msginit; a team's file is
// Russian from the start.
QString header(const QDateTime& created, bool isTemplate)
{
    QStringList lines = {
        QStringLiteral("Project-Id-Version: Velmora"),
        QStringLiteral("Report-Msgid-Bugs-To: "),
        QStringLiteral("POT-Creation-Date: ") + created.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm+0000")),
        QStringLiteral("PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE"),
        QStringLiteral("Last-Translator: FULL NAME <EMAIL@ADDRESS>"),
    };
    if (isTemplate) {
        lines << QStringLiteral("Language-Team: LANGUAGE <LL@li.org>") << QStringLiteral("Language: ");
    } else {
        lines << QStringLiteral("Language-Team: Russian") << QStringLiteral("Language: ru");
    }
    lines << QStringLiteral("MIME-Version: 1.0") << QStringLiteral("Content-Type: text/plain; charset=UTF-8")
          << QStringLiteral("Content-Transfer-Encoding: 8bit");
    if (!isTemplate) {
        lines << QStringLiteral("Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                                "(n%100<10 || n%100>=20) ? 1 : 2);");
    }
    lines << QStringLiteral("X-Generator: velmora " VELMORA_VERSION);
    QString out =
        isTemplate ? QStringLiteral("# Velmora's phrases for translation into Russian.\n#\n#, fuzzy\n") : QString();
    out += QStringLiteral("msgid \"\"\nmsgstr \"\"\n");
    for (const QString& line : lines)
        out += QChar('"') + line + QStringLiteral("\\n\"\n");
    return out;
}

// The text of entries, made straight into one buffer of UTF-8 bytes. Every escape
// and every character PO syntax gives a meaning to is ASCII, and no byte of a longer
// UTF-8 character is, so escaping the bytes gives what escaping the characters would.
class PoWriter {
public:
    explicit PoWriter(bool isTemplate) : isTemplate_(isTemplate) {}

    std::string entries(const std::vector<ExchangeEntry>& entries)
    {
        out_.reserve(entries.size() * 320);
        for (const ExchangeEntry& entry : entries)
            add(entry);
        return std::move(out_);
    }

private:
    void add(const ExchangeEntry& entry)
    {
        if (!script_ || entry.script != *script_)
            nameScript(entry.script);
        context_.resize(scriptBytes_);
        appendNumber(context_, entry.index);

        // Each comment within 79 columns: polib wraps a longer one as it saves the
        // file, and msgcat would then find the entry it saved at odds with one
        // exported afresh.
        out_ += "\n#. ";
        appendKind(entry);
        out_ += "\n#. ";
        out_ += limitText(entry.kind);
        out_ += '\n';
        // A comment of its own: msgmerge takes these from the newer file, so a team's
        // file merged with a template counts as exported when the template was.
        for (const ExportedPhrase& exported : entry.atExport) {
            out_ += ExportedPhraseComment;
            appendExportedPhrase(out_, exported);
            out_ += '\n';
        }
        // The reference names the phrase as msgctxt does, for the tools that keep
        // references but drop contexts (translate-toolkit's po2csv). gettext splits
        // references at white space, and msgcat --sort-by-file would tear such a name
        // apart, so a name with a space has none.
        if (referenced_) {
            out_ += "#: ";
            out_ += context_;
            out_ += '\n';
        }
        appendFlags(entry);
        if (!isTemplate_ && !entry.previousSource.isEmpty())
            appendKeyword("#| ", "msgid", utf8(entry.previousSource));
        appendKeyword("", "msgctxt", context_);
        appendKeyword("", "msgid", utf8(entry.source));
        appendKeyword("", "msgstr", isTemplate_ ? std::string_view() : utf8(entry.translation));
    }

    // The entries of a script come one after another: what their contexts share is
    // made once per script.
    void nameScript(const QString& script)
    {
        static const QRegularExpression space(QStringLiteral("\\s"));
        script_ = script;
        referenced_ = !script.contains(space);
        context_.clear();
        appendUtf8(context_, script);
        context_ += ':';
        scriptBytes_ = context_.size();
    }

    // "dialogue phrase at 0x00F5", "text line 3"
    void appendKind(const ExchangeEntry& entry)
    {
        const std::string_view kind = kindName(entry.kind);
        out_ += kind;
        if (entry.kind == PhraseKind::TextLine) {
            out_ += ' ';
            appendNumber(out_, entry.position);
            return;
        }
        out_ += " at 0x";
        const size_t digits = out_.size();
        appendNumber(out_, entry.position, 16);
        const size_t written = out_.size() - digits;
        if (written < 4)
            out_.insert(digits, 4 - written, '0');
        for (char* digit = out_.data() + digits; digit != out_.data() + out_.size(); ++digit)
            *digit = *digit >= 'a' && *digit <= 'f' ? char(*digit - 'a' + 'A') : *digit;
    }

    // The limit in the flag form translation platforms check as a translator types:
    // the length of the whole translation, its line breaks included. The lines' own
    // limit is import's to check; the #. comment states it for people.
    void appendFlags(const ExchangeEntry& entry)
    {
        const int lines = maxLinesOf(entry.kind);
        out_ += "#, ";
        if (entry.fuzzy && !isTemplate_)
            out_ += "fuzzy, ";
        out_ += "max-length:";
        appendNumber(out_, size_t(lines) * MaxLineLength + size_t(lines - 1));
        out_ += '\n';
    }

    // A text with line breaks inside is written one line per quoted string, after an
    // empty first string, as gettext's own tools write it. Each line begins with
    // `linePrefix`: "#| " for the entry's previous source, as msgmerge --previous
    // comments it out.
    void appendKeyword(std::string_view linePrefix, const char* name, std::string_view text)
    {
        out_ += linePrefix;
        out_ += name;
        out_ += ' ';
        const size_t inner = text.find('\n');
        if (inner == std::string_view::npos || inner == text.size() - 1) {
            appendQuoted(text);
            return;
        }
        out_ += "\"\"\n";
        for (size_t from = 0; from < text.size();) {
            const size_t end = std::min(text.find('\n', from), text.size() - 1) + 1;
            out_ += linePrefix;
            appendQuoted(text.substr(from, end - from));
            from = end;
        }
    }

    // A C string on a line of its own.
    void appendQuoted(std::string_view text)
    {
        out_ += '"';
        size_t plain = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != '\\' && c != '"')
                continue;
            out_.append(text.data() + plain, i - plain);
            plain = i + 1;
            switch (c) {
            case '\\':
                out_ += "\\\\";
                break;
            case '"':
                out_ += "\\\"";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\r':
                out_ += "\\r";
                break;
            default:
                const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7))};
                out_.append(octal, sizeof octal);
            }
        }
        out_.append(text.data() + plain, text.size() - plain);
        out_ += "\"\n";
    }

    // The text's UTF-8 bytes, valid until the next call.
    std::string_view utf8(const QString& text)
    {
        text_.clear();
        appendUtf8(text_, text);
        return text_;
    }

    bool isTemplate_;
    std::string out_;
    std::optional<QString> script_; // whose entries come now
    bool referenced_ = false;
    std::string context_;    // "script:index" in UTF-8
    size_t scriptBytes_ = 0; // of context_, "script:"
    std::string text_;
};

// Undoes the C escapes of one quoted string; false when the string is not closed.
bool unquote(QStringView line, QString& text)
{
    if (line.size() < 2 || line.front() != QChar('"'))
        return false;
    for (qsizetype i = 1; i < line.size(); ++i) {
        // The characters up to the next quote or escape, at once: an import reads a
        // whole game's phrases.
        qsizetype plain = i;
        while (plain < line.size() && line[plain] != QChar('"') && line[plain] != QChar('\\'))
            ++plain;
        text += line.sliced(i, plain - i);
        if ((i = plain) == line.size())
            return false;
        if (line[i] == QChar('"'))
            return line.sliced(i + 1).trimmed().isEmpty();
        if (++i == line.size())
            return false;
        const QChar e = line[i];
        switch (e.unicode()) {
        case 'n':
            text += QChar('\n');
            break;
        case 't':
            text += QChar('\t');
            break;
        case 'r':
            text += QChar('\r');
            break;
        case 'a':
            text += QChar('\a');
            break;
        case 'b':
            text += QChar('\b');
            break;
        case 'f':
            text += QChar('\f');
            break;
        case 'v':
            text += QChar('\v');
            break;
        default:
            if (e >= QChar('0') && e <= QChar('7')) {
                int value = 0;
                qsizetype digits = 0;
                for (; digits < 3 && i < line.size() && line[i] >= QChar('0') && line[i] <= QChar('7'); ++digits, ++i)
                    value = value * 8 + (line[i].unicode() - '0');
                --i;
                text += QChar(value);
            } else {
                text += e; // \" \\ and any escape gettext does not define
            }
        }
    }
    return false;
}

// The parts of the entry being read; a keyword's continuation lines append to `open`.
struct PoReading {
    std::vector<ExchangeEntry> entries;
    QString context, id, translation;
    QString reference; // the first #: of the entry, which names the phrase when msgctxt is missing
    bool hasContext = false, hasId = false, hasTranslation = false, fuzzy = false;
    std::vector<ExportedPhrase> atExport;
    int translationLine = 0; // of msgstr, where msgfmt points at a translation
    QString* open = nullptr;

    // The msgstr of the header, the entry with an empty msgid and no context, which
    // describes the file rather than a phrase.
    std::optional<QString> header;
    // Whether the reading ends where the header is found, as a look for its charset does.
    bool untilHeader = false;

    void finish()
    {
        if (hasId && !hasContext && id.isEmpty() && !header)
            header = translation;
        if (hasId && (hasContext || !id.isEmpty())) {
            ExchangeEntry entry;
            parsePhraseContext(hasContext ? context : reference, entry);
            entry.source = id;
            entry.translation = translation;
            entry.fuzzy = fuzzy;
            entry.atExport = atExport;
            entry.fileLine = translationLine;
            entries.push_back(std::move(entry));
        }
        context.clear();
        reference.clear();
        id.clear();
        translation.clear();
        hasContext = hasId = hasTranslation = fuzzy = false;
        atExport.clear();
        translationLine = 0;
        open = nullptr;
    }
};

} // namespace

QString phraseContext(const QString& script, int index)
{
    return script + QChar(':') + QString::number(index);
}

void parsePhraseContext(const QString& context, ExchangeEntry& entry)
{
    const qsizetype colon = context.lastIndexOf(QChar(':'));
    bool number = false;
    const int index = colon < 0 ? -1 : context.sliced(colon + 1).toInt(&number);
    entry.script = colon < 0 ? context : context.first(colon);
    entry.index = number && index >= 0 ? index : -1;
}

QByteArray writePo(const std::vector<ExchangeEntry>& entries, const QDateTime& created)
{
    return header(created, false).toUtf8() + QByteArray::fromStdString(writePoEntries(entries));
}

QByteArray writePot(const std::vector<ExchangeEntry>& entries, const QDateTime& created)
{
    return header(created, true).toUtf8() + QByteArray::fromStdString(writePotEntries(entries));
}

std::string writePoEntries(const std::vector<ExchangeEntry>& entries)
{
    return PoWriter(false).entries(entries);
}

std::string writePotEntries(const std::vector<ExchangeEntry>& entries)
{
    return PoWriter(true).entries(entries);
}

namespace {

struct PoFault {
    int line = 0;
    const char* why = "";
};

// Reads the lines of `text` into `reading`; the fault where reading stopped.
std::optional<PoFault> parse(QStringView text, PoReading& reading)
{
    auto refuse = [](int line, const char* why) { return PoFault{line, why}; };
    int lineNumber = 0;
    for (qsizetype at = 0; at <= text.size();) {
        if (reading.header && reading.untilHeader)
            return std::nullopt;
        ++lineNumber;
        const qsizetype end = [&] {
            const qsizetype found = text.indexOf(QChar('\n'), at);
            return found < 0 ? text.size() : found;
        }();
        const QStringView line = text.sliced(at, end - at).trimmed();
        at = end + 1;
        if (line.isEmpty()) {
            reading.open = nullptr;
            continue;
        }
        if (line.startsWith(QChar('#'))) {
            // An obsolete entry (#~) is kept by editors for memory only.
            if (reading.hasTranslation)
                reading.finish();
            if (line.startsWith(QStringLiteral("#,")) && line.contains(QStringLiteral("fuzzy")))
                reading.fuzzy = true;
            if (line.startsWith(QString::fromLatin1(ExportedPhraseComment))) {
                // msgcat keeps the record of each copy it joined: every one counts.
                if (auto exported = parseExportedPhrase(line.sliced(qsizetype(strlen(ExportedPhraseComment)))))
                    reading.atExport.push_back(std::move(*exported));
            }
            if (line.startsWith(QStringLiteral("#:")) && reading.reference.isEmpty())
                reading.reference = line.sliced(2).trimmed().split(QChar(' ')).first().toString();
            reading.open = nullptr;
            continue;
        }
        if (line.startsWith(QChar('"'))) {
            if (!reading.open)
                return refuse(lineNumber, "a string that belongs to no keyword");
            if (!unquote(line, *reading.open))
                return refuse(lineNumber, "a string that is not closed");
            continue;
        }
        const qsizetype space = line.indexOf(QChar(' '));
        const QStringView name = space < 0 ? line : line.first(space);
        const QStringView value = space < 0 ? QStringView() : line.sliced(space + 1).trimmed();
        if (name == QStringLiteral("msgctxt") || name == QStringLiteral("msgid")) {
            if (reading.hasTranslation || (name == QStringLiteral("msgctxt") && (reading.hasId || reading.hasContext)))
                reading.finish();
        }
        if (name == QStringLiteral("msgctxt") && !reading.hasId) {
            reading.hasContext = true;
            reading.open = &reading.context;
        } else if (name == QStringLiteral("msgid") && !reading.hasId) {
            reading.hasId = true;
            reading.open = &reading.id;
        } else if (name == QStringLiteral("msgstr") && reading.hasId && !reading.hasTranslation) {
            reading.hasTranslation = true;
            reading.translationLine = lineNumber;
            reading.open = &reading.translation;
        } else {
            return refuse(lineNumber, "a keyword that a velmora PO file does not hold here");
        }
        if (!unquote(value, *reading.open))
            return refuse(lineNumber, "a string that is not closed");
    }
    if (reading.hasId && !reading.hasTranslation)
        return refuse(lineNumber, "an entry without msgstr");
    reading.finish();
    return std::nullopt;
}

// The charset that the header's Content-Type names; UTF-8 where it names none, or
// gettext's placeholder CHARSET of a template. PO syntax is ASCII in every charset
// gettext writes, so the header is found in the bytes read as Latin-1, whatever the
// charset of the rest.
QByteArray declaredCharset(const QByteArray& file)
{
    // The header leads a file as gettext writes it: the file's start is read first, and
    // the whole file only when the header is not found there. A fault is found again in
    // the charset's text.
    constexpr qsizetype Start = 64 * 1024;
    PoReading reading;
    reading.untilHeader = true;
    (void)parse(QString::fromLatin1(file.first(std::min(file.size(), Start))), reading);
    if (!reading.header && file.size() > Start) {
        reading = PoReading();
        reading.untilHeader = true;
        (void)parse(QString::fromLatin1(file), reading);
    }
    static const QRegularExpression named(QStringLiteral("charset=([^\\s;]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = named.match(reading.header.value_or(QString()));
    if (!match.hasMatch() || match.captured(1) == QStringLiteral("CHARSET"))
        return "UTF-8";
    return match.captured(1).toLatin1();
}

} // namespace

Result<ExchangeContent> readPo(const QByteArray& file, const std::string& path)
{
    Result<QString> text = textIn(file, declaredCharset(file), path);
    if (!text.ok())
        return text.error();
    PoReading reading;
    if (const std::optional<PoFault> fault = parse(text.value(), reading))
        return lineError(path, fault->line, fault->why);
    return ExchangeContent{std::move(reading.entries), {}};
}

} // namespace velmora
