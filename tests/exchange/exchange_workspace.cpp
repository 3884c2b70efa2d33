/*
 * Takes built scripts through the whole exchange: they are written to the old folder, exported to
 * entries, saved as a PO or CSV file, read back and imported. The steps share state only through
 * files, so scripts have to be written before an export can find them. The lookups at the end pick
 * one script's report or one entry, and throw when there is none.
 */
#include "exchange/exchange_workspace.h"

#include <stdexcept>

#include "exchange/exchange_file.h"
#include "exchange/phrase_export.h"
#include "support/script_builder.h"
#include "workspace/file_names.h"

namespace velmora::testing {

void ExchangeWorkspace::writeAllScripts() const
{
    writeFile("old/dialogue.ovl", dialogueScript());
    writeFile("old/awkward.ovl", awkwardScript());
    writeFile("old/notes.ovl", notesFile());
}

std::vector<ExchangeEntry> ExchangeWorkspace::exportOld(bool rus) const
{
    ExportResult exported = exportScripts(scriptsOfFolder(std::string(OldFolder)), rus);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and need a
    // void function.
    EXPECT_TRUE(exported.unreadable.empty());
    EXPECT_TRUE(exported.withErrors.empty());
    // A member of a local is not moved implicitly, so without std::move the entries would be
    // copied.
    return std::move(exported.entries);
}

ImportReport ExchangeWorkspace::importThrough(const std::vector<ExchangeEntry>& entries, ExchangeFormat format,
                                              bool rus) const
{
    // The reader is given only the path, so the extension has to match the form; a template also
    // goes to t.po.
    const char* path = format == ExchangeFormat::Csv ? "t.csv" : "t.po";
    const QByteArray file = writeExchangeFile(entries, format);
    writeFile(path, std::vector<uint8_t>(file.begin(), file.end()));
    Result<ExchangeContent> read = readExchangeFile(path);
    EXPECT_TRUE(read.ok());
    return read.ok() ? importTranslations(read.value().entries, rus) : ImportReport();
}

std::string ExchangeWorkspace::text(const std::string& path)
{
    const std::vector<uint8_t> bytes = readBack(path);
    return {bytes.begin(), bytes.end()};
}

// The reference points into the report, which must outlive it.
const ScriptImport& ExchangeWorkspace::reportOf(const ImportReport& report, const QString& script)
{
    for (const ScriptImport& s : report.scripts) {
        if (s.script == script)
            return s;
    }
    throw std::out_of_range("no report for " + script.toStdString());
}

std::vector<uint8_t> dialogueScript()
{
    // "Hello\nthere" occurs twice, as phrases 2 and 5, so source text alone cannot tell entries
    // apart.
    return ScriptBuilder()
        .menu({{{1, "Yes"}, {2, "No"}}})
        .text("Hello\nthere\x01"
              "Bye")
        .bytes({0x00, 0x08})
        .text("Wait")
        .bytes({0x00, 0x0B, 0x36})
        .address("end")
        .text("Hello\nthere")
        .bytes({0x00})
        .label("end")
        .text("End")
        .bytes({0x00, 0x0F})
        .build();
}

std::vector<uint8_t> awkwardScript()
{
    // Holds bytes that are hard to exchange: a separator 0x7F within a menu item, a literal \x41
    // that looks like an escape, and 0x98, which has no Windows-1251 character.
    return ScriptBuilder()
        .menu({{{1, std::string("M\x05\x7F\nX")}}})
        .text(std::string("\nA\\x41\\\x98#@\xFF", 11))
        .bytes({0x00})
        .text("x\x01\xFFy")
        .bytes({0x00})
        .build();
}

std::vector<uint8_t> notesFile()
{
    return bytesOf("Check the names\r\nSecond note \\ here\r\n");
}

// The entry is returned for editing in place; the reference lasts until the vector reallocates.
ExchangeEntry& entryOf(std::vector<ExchangeEntry>& entries, const QString& script, int index)
{
    for (ExchangeEntry& entry : entries) {
        if (entry.script == script && entry.index == index)
            return entry;
    }
    throw std::out_of_range("no entry " + script.toStdString() + ":" + std::to_string(index));
}

} // namespace velmora::testing
