/*
 * Builds the fuzz seeds in memory, going from demo scripts to phrase entries to file bytes. The
 * demo scripts are written into a temporary workspace and exported from there; a copy of the
 * entries is then partly translated, and the PO, CSV and TMX writers turn them into bytes. Some of
 * those bytes are rewritten afterwards to change the charset, the separator or the source
 * language. The lists of edits are JSON written out by hand and take nothing from the exported
 * entries.
 */
#include "exchange_seeds.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <fstream>

#include "exchange/csv_file.h"
#include "exchange/phrase_export.h"
#include "exchange/po_file.h"
#include "exchange/tmx_file.h"
#include "support/demo_scripts.h"
#include "workspace/file_names.h"

namespace velmora::fuzz {

namespace {

std::vector<uint8_t> bytesOf(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The demo's phrases as export writes them, every script but notes.ovl held against
// an original, as the fuzz targets' scratch copy has them.
std::vector<ExchangeEntry> demoEntries()
{
    // The folder is deleted when this function is left, so the export has to be done with it by
    // the return statement.
    QTemporaryDir dir;
    const WorkspaceFolder folder(dir.path().toStdString());
    // An ofstream does not create folders, so both must exist before the first script is written.
    QDir().mkpath(dir.filePath(QString::fromLatin1(OldFolder.data())));
    QDir().mkpath(dir.filePath(QString::fromLatin1(OrigFolder.data())));
    for (const testing::DemoScript& script : testing::demoScripts()) {
        writeFile(folder.path(std::string(OldFolder) + script.fileName), script.bytes);
        if (script.fileName != "notes.ovl")
            writeFile(folder.path(std::string(OrigFolder) + script.fileName), script.bytes);
    }
    return exportScripts(scriptsOfFolder(std::string(OldFolder), folder), false, folder).entries;
}

// Every other entry translated, one of them over two lines where its kind holds lines,
// with a typographic mark; one left fuzzy.
std::vector<ExchangeEntry> translated(std::vector<ExchangeEntry> entries)
{
    // With five entries, 0, 2 and 4 are translated while 1 and 3 stay as exported. Of these, 0 and
    // 4 get the second line if their kind holds lines. The list is a copy, so the caller's stays
    // untranslated for the template.
    for (size_t i = 0; i < entries.size(); i += 2) {
        ExchangeEntry& entry = entries[i];
        entry.translation = QStringLiteral("Перевод %1 — «так»").arg(i);
        if (holdsLines(entry.kind) && i % 4 == 0)
            entry.translation += QStringLiteral("\nвторая строка");
    }
    // Entry 2 has an even index, so the mark lands on an entry that already has a translation.
    if (entries.size() > 2)
        entries[2].fuzzy = true;
    return entries;
}

QByteArray encoded(const QByteArray& utf8, const char* charset)
{
    QStringEncoder encoder(charset);
    return encoder.encode(QString::fromUtf8(utf8));
}

// translate-toolkit's po2csv: location, source and target, each backslash twice.
QByteArray po2csv(const std::vector<ExchangeEntry>& entries)
{
    // The text a\b"c becomes "a\\b""c" with its outer quotes. The parameter is taken by value
    // because replace changes the string in place.
    auto cell = [](QString text) { return '"' + text.replace("\\", "\\\\").replace("\"", "\"\"").toUtf8() + '"'; };
    QByteArray csv = "\"location\",\"source\",\"target\"\r\n";
    for (const ExchangeEntry& entry : entries)
        csv += cell(phraseContext(entry.script, entry.index)) + "," + cell(entry.source) + "," +
               cell(entry.translation) + "\r\n";
    return csv;
}

} // namespace

std::vector<ExchangeSeed> exchangeSeeds()
{
    // A fixed time instead of the clock, so the date handed to the writers is the same on each
    // run.
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const std::vector<ExchangeEntry> exported = demoEntries();
    const std::vector<ExchangeEntry> entries = translated(exported);
    QByteArray koi8r = writePo(entries, created);
    // The charset name is changed while the text is still UTF-8 and the bytes are recoded below,
    // so that the header names the charset the file is really in.
    koi8r.replace("charset=UTF-8", "charset=KOI8-R");
    QByteArray semicolons = writeCsv(entries);
    // This changes commas inside cells as well as those between them. No byte of a multi-byte
    // UTF-8 character equals a comma, so the Cyrillic text is left whole.
    semicolons.replace(',', ';');
    std::vector<ExchangeSeed> seeds = {
        {"po", "demo", bytesOf(writePo(entries, created))},
        {"po", "demo_template", bytesOf(writePot(exported, created))},
        {"po", "demo_koi8r", bytesOf(encoded(koi8r, "KOI8-R"))},
        {"csv", "demo", bytesOf(writeCsv(entries))},
        {"csv", "demo_windows1251_semicolons", bytesOf(encoded(semicolons, "windows-1251"))},
        {"csv", "demo_po2csv", bytesOf(po2csv(entries))},
        {"tmx", "demo", bytesOf(writeTmx(entries, MemoryLanguages{}, created))},
        {"tmx", "demo_all_languages",
         bytesOf(writeTmx(entries, MemoryLanguages{QStringLiteral("en"), QStringLiteral("ru")}, created)
                     .replace("srclang=\"en\"", "srclang=\"*all*\""))},
    };
    // Apply's edits: typed lines (one too long, one of a control byte's escape), an
    // original given back, and an index past the phrases.
    const std::vector<std::pair<std::string, QByteArray>> edits = {
        {"typed",
         R"([{"index": 0, "lines": ["\u00cc\u00e8\u00f0\u00e0: \u00d2\u00fb \u00ef\u00f0\u00e8\u00f8\u00e5\u00eb.", "\u00c4\u00e0."]}, {"index": 2, "lines": ["\u00ab\u0096\u00bb"]}])"},
        {"original", R"([{"index": 1, "lines": ["x"]}, {"index": 1, "original": true}])"},
        {"long_and_control",
         R"([{"index": 3, "lines": ["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "\u0001", ""]}])"},
        {"out_of_range", R"([{"index": 400, "lines": ["x"]}, {"index": 0, "lines": []}])"},
    };
    for (const auto& [name, json] : edits)
        seeds.push_back({"edits", name, bytesOf(json)});
    return seeds;
}

} // namespace velmora::fuzz
