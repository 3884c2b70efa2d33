/*
 * Turns exchange entries into CSV text and back. On the way out, source and translation pass
 * through formulaSafe and then appendField; the way in undoes this in reverse, parseRecords taking
 * the quotes off and formulaRestored the escape. Reading takes the separator from the header row
 * before anything is split, then maps column names to positions and builds one entry per later
 * record. A malformed quote or a missing required column refuses the whole file, while a row with
 * odd cells still gives an entry.
 */
#include "exchange/csv_file.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "exchange/exchange_bytes.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_text.h"
#include "exchange/phrase_fingerprint.h"
#include "exchange/po_file.h"

namespace velmora {

namespace {

const QString FormulaStarts = QStringLiteral("=+-@");

// The character's code in hex stands in for it: "=A1" becomes "\x3DA1". The codes of all
// FormulaStarts have two hex digits, which formulaRestored counts on when it reads two digits and
// drops four characters.
QString formulaSafe(const QString& text)
{
    if (text.isEmpty() || !FormulaStarts.contains(text.front()))
        return text;
    const QString escape = QStringLiteral("\\x") + QString::number(text.front().unicode(), 16).toUpper();
    return escape + text.sliced(1);
}

// Both forms read as the same byte; giving the character back keeps the text as the
// export made it.
QString formulaRestored(const QString& text)
{
    if (text.size() < 4 || !text.startsWith(QStringLiteral("\\x")))
        return text;
    bool number = false;
    const QChar character(text.mid(2, 2).toUShort(&number, 16));
    // Only the escapes that formulaSafe makes are undone; another one, such as \x41, stays in the
    // text as it stands.
    return number && FormulaStarts.contains(character) ? character + text.sliced(4) : text;
}

// Quoted when it holds a separator of any of the forms, so that it reads back the
// same whichever the spreadsheet saves with. Every separator and the quote are ASCII,
// which no byte of a longer UTF-8 character is: the text's UTF-8 bytes are searched
// and doubled as its characters would be. `scratch` keeps its room from one field to
// the next.
void appendField(std::string& out, QStringView text, std::string& scratch)
{
    scratch.clear();
    appendUtf8(scratch, text);
    const std::string_view bytes = scratch;
    if (bytes.find_first_of(",;\t\"\r\n") == std::string_view::npos) {
        out += scratch;
        return;
    }
    out += '"';
    // Each pass copies up to and including the next quote and then adds a second one, so a"b goes
    // out as "a""b".
    for (size_t from = 0; from < bytes.size();) {
        const size_t quote = bytes.find('"', from);
        const size_t end = quote == std::string_view::npos ? bytes.size() : quote + 1;
        out.append(bytes.data() + from, end - from);
        if (quote != std::string_view::npos)
            out += '"';
        from = end;
    }
    out += '"';
}

// The separator of the header row: the one of its candidates it holds most of.
QChar separatorOf(const QString& text)
{
    const qsizetype end = text.indexOf(QChar('\n'));
    const QStringView header = QStringView(text).first(end < 0 ? text.size() : end);
    QChar best(',');
    qsizetype most = 0;
    // The comparison is strict, so a tie goes to the candidate listed first, and a header with
    // none of them keeps the comma. "location;source;target" holds two semicolons and no comma, so
    // the semicolon wins.
    for (const QChar candidate : {QChar(','), QChar(';'), QChar('\t')}) {
        const qsizetype count = header.count(candidate);
        if (count > most) {
            best = candidate;
            most = count;
        }
    }
    return best;
}

// What translate-toolkit's csv reader takes for a fuzzy mark.
bool isFuzzyMark(const QString& cell)
{
    static const QStringList marks = {"1", "x", "true", "yes", "fuzzy"};
    return marks.contains(cell.trimmed().toLower());
}

// Splits the text into records of fields. A quoted field may hold separators, quotes
// (doubled) and line breaks; a line break inside a field reads as one newline,
// however the spreadsheet ended its lines.
bool parseRecords(const QString& text, QChar separator, std::vector<std::pair<int, QStringList>>& records, int& badLine)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    // Set once the line has shown a separator, an opening quote or a character. It tells a blank
    // line, which gives no record, from one holding just "", which gives a record with one empty
    // field.
    bool inRecord = false;
    int line = 1;
    int recordLine = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Must come before the test for a closing quote: the first of two quotes would
            // otherwise end the field.
            if (c == QChar('"') && i + 1 < text.size() && text[i + 1] == QChar('"')) {
                current += c;
                ++i;
            } else if (c == QChar('"')) {
                quoted = false;
            } else if (c == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n')) {
                continue;
            } else {
                if (c == QChar('\n'))
                    ++line;
                current += c;
            }
            continue;
        }
        if (c == QChar('"') && current.isEmpty()) {
            quoted = true;
            inRecord = true;
        } else if (c == separator) {
            fields.append(current);
            current.clear();
            inRecord = true;
        } else if (c == QChar('\n') || c == QChar('\r')) {
            if (c == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n'))
                ++i;
            if (inRecord || !current.isEmpty()) {
                fields.append(current);
                records.emplace_back(recordLine, fields);
            }
            fields.clear();
            current.clear();
            inRecord = false;
            recordLine = ++line;
        } else if (c == QChar('"')) {
            badLine = line; // a quote inside an unquoted field
            return false;
        } else {
            current += c;
            inRecord = true;
        }
    }
    if (quoted) {
        // An unclosed quote swallows the text to its end, so the line where its record began is of
        // more use than the last one.
        badLine = recordLine;
        return false;
    }
    if (inRecord || !current.isEmpty()) {
        fields.append(current);
        records.emplace_back(recordLine, fields);
    }
    return true;
}

} // namespace

QByteArray writeCsv(const std::vector<ExchangeEntry>& entries)
{
    return QByteArray(CsvColumns) + "\r\n" + QByteArray::fromStdString(writeCsvEntries(entries));
}

// The cells follow the order of CsvColumns and must change together with it, since readCsv finds a
// column by its name in the header. Kind, limit and offset go in without appendField, so their
// texts must hold no separator or quote.
std::string writeCsvEntries(const std::vector<ExchangeEntry>& entries)
{
    std::string out;
    out.reserve(entries.size() * 256);
    std::string scratch;
    for (const ExchangeEntry& entry : entries) {
        appendField(out, phraseContext(entry.script, entry.index), scratch);
        out += ',';
        appendField(out, formulaSafe(entry.source), scratch);
        out += ',';
        appendField(out, formulaSafe(entry.translation), scratch);
        out += entry.fuzzy ? ",fuzzy," : ",,";
        out += kindName(entry.kind);
        out += ',';
        out += limitText(entry.kind);
        out += ',';
        appendNumber(out, entry.position);
        out += ',';
        if (!entry.atExport.empty())
            appendField(out, exportedPhraseText(entry.atExport.front()), scratch);
        out += "\r\n";
    }
    return out;
}

Result<ExchangeContent> readCsv(const QByteArray& file, const std::string& path)
{
    ExchangeContent content;
    Result<QString> utf8 = textIn(file, "UTF-8", path);
    const QString text = utf8.ok() ? utf8.value() : fromWindows1251(file);
    if (!utf8.ok())
        content.notices.push_back(
            "not UTF-8 text: read as Windows-1251, as a spreadsheet in a Russian locale saves it");
    std::vector<std::pair<int, QStringList>> records;
    int badLine = 0;
    if (!parseRecords(text, separatorOf(text), records, badLine))
        return lineError(path, badLine, "a quote that does not close its field");
    // A file that is empty or all blank lines is no error: it gives no entries.
    if (records.empty())
        return content;

    std::map<QString, qsizetype> columns;
    const QStringList& names = records.front().second;
    // emplace keeps the first of two columns with the same name.
    for (qsizetype i = 0; i < names.size(); ++i)
        columns.emplace(names[i].trimmed().toLower(), i);
    // Aliases are tried in order, so with both present "location" wins over "context" and "target"
    // over "translation".
    auto columnOf = [&columns](std::initializer_list<const char*> aliases) -> std::optional<qsizetype> {
        for (const char* name : aliases) {
            if (const auto at = columns.find(QString::fromLatin1(name)); at != columns.end())
                return at->second;
        }
        return std::nullopt;
    };
    const std::optional<qsizetype> location = columnOf({"location", "context"});
    const std::optional<qsizetype> script = columnOf({"script"});
    const std::optional<qsizetype> index = columnOf({"index"});
    const std::optional<qsizetype> source = columnOf({"source"});
    const std::optional<qsizetype> translation = columnOf({"target", "translation"});
    const std::optional<qsizetype> fuzzy = columnOf({"fuzzy"});
    const std::optional<qsizetype> exported = columnOf({"exported"});
    if (!location && !(script && index))
        return FileError{path, "no column named location, or script and index"};
    if (!source)
        return FileError{path, "no column named source"};
    if (!translation)
        return FileError{path, "no column named target or translation"};
    const QStringList po2csvColumns = {"location", "source", "target"};
    // Three distinct names, all of them po2csv's, are needed: with one more column, such as kind,
    // backslashes are left as they are.
    const bool fromPo2csv = columns.size() == size_t(po2csvColumns.size()) &&
                            std::all_of(po2csvColumns.begin(), po2csvColumns.end(),
                                        [&columns](const QString& name) { return columns.count(name) > 0; });
    if (fromPo2csv) {
        content.notices.push_back("the columns of translate-toolkit's po2csv: each \\\\ read as one backslash, as "
                                  "po2csv wrote it; po2csv keeps no fuzzy mark, so every translation here counts "
                                  "as confirmed");
    }
    // Halving comes first: \\x3DA1 becomes \x3DA1 and then =A1. In the other order formulaRestored
    // would not see its escape behind the doubled backslash, and the escape would stay in the
    // text.
    auto textOf = [fromPo2csv](const QString& cell) {
        return formulaRestored(fromPo2csv ? halvedBackslashes(cell) : cell);
    };

    for (size_t r = 1; r < records.size(); ++r) {
        const auto& [line, fields] = records[r];
        // A row may be shorter than the header; the cells it lacks read as empty.
        auto cell = [&fields = fields](qsizetype at) { return at < fields.size() ? fields[at] : QString(); };
        ExchangeEntry entry;
        if (location) {
            parsePhraseContext(cell(*location), entry);
        } else {
            entry.script = cell(*script);
            bool number = false;
            const int value = cell(*index).trimmed().toInt(&number);
            // A cell that is no number, or a negative one, gives -1, and the row is still kept as
            // an entry.
            entry.index = number && value >= 0 ? value : -1;
        }
        entry.source = textOf(cell(*source));
        entry.translation = textOf(cell(*translation));
        entry.fuzzy = fuzzy && isFuzzyMark(cell(*fuzzy));
        if (exported) {
            // A cell that does not parse leaves atExport empty, as in a file without the column.
            if (auto record = parseExportedPhrase(cell(*exported)))
                entry.atExport.push_back(std::move(*record));
        }
        entry.fileLine = line;
        content.entries.push_back(std::move(entry));
    }
    return content;
}

} // namespace velmora
