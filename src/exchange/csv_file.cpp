#include "exchange/csv_file.h"

#include <QStringList>

#include <map>

#include "exchange/exchange_file.h"

namespace velmora {

namespace {

const QString FormulaStarts = QStringLiteral("=+-@");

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
    return number && FormulaStarts.contains(character) ? character + text.sliced(4) : text;
}

QString field(const QString& text)
{
    if (!text.contains(QChar(',')) && !text.contains(QChar('"')) && !text.contains(QChar('\n')) &&
        !text.contains(QChar('\r')))
        return text;
    QString doubled = text;
    doubled.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + doubled + QChar('"');
}

// Splits the text into records of fields. A quoted field may hold commas, quotes
// (doubled) and line breaks; a line break inside a field reads as one newline,
// however the spreadsheet ended its lines.
bool parseRecords(const QString& text, std::vector<std::pair<int, QStringList>>& records, int& badLine)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    bool inRecord = false;
    int line = 1;
    int recordLine = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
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
        } else if (c == QChar(',')) {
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
            badLine = line;  // a quote inside an unquoted field
            return false;
        } else {
            current += c;
            inRecord = true;
        }
    }
    if (quoted) {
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
    QString out = QString::fromLatin1(CsvColumns) + QStringLiteral("\r\n");
    for (const ExchangeEntry& entry : entries) {
        const QStringList row = {
            field(entry.script),
            QString::number(entry.index),
            QString::number(entry.position),
            QString::fromStdString(std::string(kindName(entry.kind))),
            QString::fromStdString(limitText(entry.kind)),
            field(formulaSafe(entry.source)),
            field(formulaSafe(entry.translation)),
        };
        out += row.join(QChar(',')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

Result<std::vector<ExchangeEntry>> readCsv(const QByteArray& file, const std::string& path)
{
    Result<QString> text = utf8Text(file, path);
    if (!text.ok())
        return text.error();
    std::vector<std::pair<int, QStringList>> records;
    int badLine = 0;
    if (!parseRecords(text.value(), records, badLine))
        return lineError(path, badLine, "a quote that does not close its field");
    if (records.empty())
        return FileError{path, "no column names"};

    std::map<QString, qsizetype> columns;
    const QStringList& names = records.front().second;
    for (qsizetype i = 0; i < names.size(); ++i)
        columns[names[i].trimmed().toLower()] = i;
    for (const char* required : {"script", "index", "source", "translation"}) {
        if (!columns.count(QString::fromLatin1(required)))
            return FileError{path, std::string("no column named ") + required};
    }

    std::vector<ExchangeEntry> entries;
    for (size_t r = 1; r < records.size(); ++r) {
        const auto& [line, fields] = records[r];
        auto cell = [&fields = fields, &columns](const char* name) {
            const qsizetype at = columns.at(QString::fromLatin1(name));
            return at < fields.size() ? fields[at] : QString();
        };
        ExchangeEntry entry;
        entry.script = cell("script");
        bool number = false;
        const int index = cell("index").trimmed().toInt(&number);
        entry.index = number && index >= 0 ? index : -1;
        entry.source = formulaRestored(cell("source"));
        entry.translation = formulaRestored(cell("translation"));
        entry.fileLine = line;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace velmora
