// One file per script for a translation platform's component: export --split writes
// each script's entries into a file of its own, named as the platform's file mask
// expects, and msgfmt accepts each; import takes files and folders of them, and a
// folder imports as the one file of the same entries does.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <map>

#include "cli/tool_run.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// The tests share the folder they run in: scripts lie under old/, and relative names such as
// "team" are made beside it. Each test starts from the scripts SetUp writes; what a test exports
// it can edit with translate and then import.
class SplitFiles : public ExchangeWorkspace {
protected:
    void SetUp() override { writeAllScripts(); }

    // Sorted by name, so the result can be compared with a list written in alphabetical order; a
    // folder that does not exist gives an empty list.
    static QStringList filesOf(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // The translations of `contexts` written into the exchange file at `path`, as a
    // translator's editor saves them.
    static void translate(const QString& path, const std::map<QString, QString>& translations)
    {
        // A failed ASSERT here leaves only this helper: the test is marked as failed, but its
        // caller runs on with the file as it was.
        Result<ExchangeContent> read = readExchangeFile(path);
        ASSERT_TRUE(read.ok()) << read.error().message();
        std::vector<ExchangeEntry>& entries = read.value().entries;
        for (ExchangeEntry& entry : entries) {
            // The key is script and phrase index, as in "dialogue.ovl:3". A key that matches no
            // entry of this file is passed over, so one map can be applied to every file of a
            // split export.
            const auto found = translations.find(entry.script + ':' + QString::number(entry.index));
            if (found != translations.end())
                entry.translation = found->second;
        }
        // The format follows from the path, so a .po file is written back as PO and a .csv file as
        // CSV.
        const QByteArray file = writeExchangeFile(entries, exchangeFormatOf(path, {}));
        writeFile(path.toStdString(), std::vector<uint8_t>(file.begin(), file.end()));
    }

    // Standard error without each line's "FILE:LINE: ", which differs between files.
    static QStringList messages(const QByteArray& err)
    {
        // Skipping empty parts drops the empty string that split leaves after the last line break.
        QStringList lines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
        // "../team/dialogue.po:12: error: ..." becomes "error: ...". The pattern is anchored and
        // stops at the first space, so positions named later in a message stay.
        for (QString& line : lines)
            line.remove(QRegularExpression("^[^ ]*:\\d+: "));
        return lines;
    }
};

TEST_F(SplitFiles, ExportWritesOneFilePerScriptThatMsgfmtAccepts)
{
    // The arguments follow "export --split team"; the files are in the order filesOf returns them.
    // The last case names one script, the others take the default set.
    const struct {
        QStringList arguments;
        QStringList files;
    } cases[] = {
        {{}, {"awkward.po", "dialogue.po", "notes.po"}},
        {{"--format", "pot"}, {"awkward.pot", "dialogue.pot", "notes.pot"}},
        {{"--format", "csv"}, {"awkward.csv", "dialogue.csv", "notes.csv"}},
        {{"old/notes.ovl"}, {"notes.po"}},
    };
    // The reference for every case: each entry of a split file must have the source that the same
    // script and index have here.
    std::vector<ExchangeEntry> all = exportOld();
    for (const auto& c : cases) {
        // Without this the .po files of the first case would still be listed beside the .pot files
        // of the second.
        QDir("team").removeRecursively();
        const ToolRun run = runVelmora(QStringList{"export", "--split", "team"} + c.arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        ASSERT_EQ(filesOf("team"), c.files) << c.arguments.join(' ').toStdString();
        // Summed over the files and compared with the expected total below, so an entry left out
        // or written twice is noticed even though each one read matches its source.
        size_t entries = 0;
        for (const QString& name : c.files) {
            const QString path = "team/" + name;
            Result<ExchangeContent> read = readExchangeFile(path);
            ASSERT_TRUE(read.ok()) << read.error().message();
            // The file name up to its first dot names the only script allowed inside: "awkward.po"
            // may hold entries of awkward.ovl and no others.
            for (const ExchangeEntry& entry : read.value().entries) {
                EXPECT_EQ(entry.script, name.section('.', 0, 0) + ".ovl") << path.toStdString();
                EXPECT_EQ(entry.source, entryOf(all, entry.script, entry.index).source);
            }
            entries += read.value().entries.size();
            // msgfmt reads gettext's formats only, so a CSV file has been checked enough by
            // reading it back.
            if (name.endsWith(".csv"))
                continue;
            // The compiled catalogue is thrown away; only the verdict matters. A missing msgfmt
            // fails the test instead of skipping the check.
            const std::optional<ToolRun> checked = runTool("msgfmt", {"--check", "-o", "/dev/null", path});
            ASSERT_TRUE(checked) << "msgfmt is not installed: scripts/install-dependencies installs gettext";
            EXPECT_EQ(checked->status, 0) << path.toStdString() << ": " << checked->err.toStdString();
        }
        // A case with one file exported only old/notes.ovl, so its total is that script's entries;
        // the other cases must add up to every entry.
        const size_t notes = size_t(
            std::count_if(all.begin(), all.end(), [](const ExchangeEntry& e) { return e.script == "notes.ovl"; }));
        EXPECT_EQ(entries, c.files.size() == 1 ? notes : all.size()) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(SplitFiles, ImportingTheFolderEqualsImportingTheOneFile)
{
    // Both exports are made before anything is imported, so team.po and the files in team/ start
    // from the same scripts.
    ASSERT_EQ(runVelmora({"export", "-o", "team.po"}).status, 0);
    ASSERT_EQ(runVelmora({"export", "--split", "team"}).status, 0);
    // Taken, taken with a warning, refused, and one script without a translation.
    const std::map<QString, QString> translations = {
        {"dialogue.ovl:3", "Пока"},
        {"dialogue.ovl:6", "Конец #1"},
        {"dialogue.ovl:2", QString(80, QChar('x'))},
        {"notes.ovl:0", "Проверить имена"},
    };
    translate("team.po", translations);
    for (const QString& file : filesOf("team"))
        translate("team/" + file, translations);
    // An import rewrites scripts, so each way of importing gets a workspace with its own copy of
    // old/. The exports stay outside both, hence the "../" in the paths below.
    for (const char* workspace : {"folder", "file"}) {
        ASSERT_TRUE(QDir().mkpath(QString(workspace) + "/old"));
        for (const char* script : {"dialogue.ovl", "awkward.ovl", "notes.ovl"})
            writeFile(std::string(workspace) + "/old/" + script, readBack(std::string("old/") + script));
    }

    const ToolRun folder = runVelmora({"-C", "folder", "import", "../team"});
    const ToolRun file = runVelmora({"-C", "file", "import", "../team.po"});
    // Status 3 means that some translations were refused while the rest were imported.
    EXPECT_EQ(folder.status, 3) << folder.err.toStdString();
    EXPECT_EQ(folder.status, file.status);
    EXPECT_EQ(folder.out.toStdString(), file.out.toStdString());
    EXPECT_EQ(messages(folder.err), messages(file.err)) << folder.err.toStdString() << file.err.toStdString();
    EXPECT_TRUE(folder.err.contains("../team/dialogue.po:")) << folder.err.toStdString();
    for (const char* name :
         {"old/dialogue.ovl", "old/awkward.ovl", "old/notes.ovl", "orig/dialogue.ovl", "orig/notes.ovl"})
        EXPECT_EQ(readBack(std::string("folder/") + name), readBack(std::string("file/") + name)) << name;
    // Two imports that both did nothing would pass the comparisons above; this shows that the
    // script really changed.
    EXPECT_NE(readBack("folder/old/dialogue.ovl"), dialogueScript());

    // The history names the file each change came from.
    const QJsonArray history =
        QJsonDocument::fromJson(runVelmora({"-C", "folder", "history", "dialogue.ovl:3", "--json"}).out).array();
    // One change, one record; stopping here on any other count also keeps history[0] from being
    // read out of an empty array.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0]["source"]["file"].toString(), "../team/dialogue.po");
}

TEST_F(SplitFiles, ImportTakesSeveralFilesAndFolders)
{
    ASSERT_EQ(runVelmora({"export", "--split", "team"}).status, 0);
    translate("team/dialogue.po", {{"dialogue.ovl:3", "Пока"}});
    // The folder is not literally empty: its one file is a .txt, which a folder import does not
    // count as an exchange file.
    ASSERT_TRUE(QDir().mkpath("empty"));
    writeFile("empty/notes.txt", bytesOf("not an exchange file"));
    ASSERT_EQ(runVelmora({"export", "old/dialogue.ovl", "-o", "other.csv"}).status, 0);
    // Phrase 3 now has "Пока" in team/dialogue.po and "Прощай" here, while phrase 6 is translated
    // only here. In the last case both entries for phrase 3 are refused and phrase 6 is the one
    // replaced: "1 phrase replaced, 2 refused".
    translate("other.csv", {{"dialogue.ovl:3", "Прощай"}, {"dialogue.ovl:6", "Конец"}});
    const struct {
        const char* what;
        QStringList arguments;
        int status;
        std::string err; // a part of standard error
        std::string out; // a part of standard output
    } cases[] = {
        {"a folder without exchange files", {"empty"}, 2, "velmora: empty: no PO or CSV files in the folder\n", ""},
        {"standard input twice", {"-", "-"}, 1, "standard input (-) can be read only once", ""},
        {"a missing file among others", {"team", "missing.po"}, 2, "velmora: missing.po: ", ""},
        {"a file and its folder", {"team/dialogue.po", "team"}, 0, "", "dialogue.ovl: 1 phrase replaced\n"},
        {"two files that differ",
         {"team", "other.csv"},
         3,
         "more than one translation of the phrase (other.csv:6, team/dialogue.po:",
         "dialogue.ovl: 1 phrase replaced, 2 refused\n"},
    };
    const std::vector<uint8_t> before = readBack("old/dialogue.ovl");
    for (const auto& c : cases) {
        // Each case must meet the untranslated script; after an earlier import phrase 3 would
        // already hold its translation and the counts in the summary would differ.
        writeFile("old/dialogue.ovl", before);
        const ToolRun run = runVelmora(QStringList{"import"} + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QByteArray::fromStdString(c.err))) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QByteArray::fromStdString(c.out))) << c.what << ": " << run.out.toStdString();
        // In the case with missing.po, team does hold a translation to import, so an unchanged
        // script shows that one unreadable argument stops the whole import before anything is
        // written.
        if (c.status == 2) {
            EXPECT_EQ(readBack("old/dialogue.ovl"), before) << c.what;
        }
    }
}

TEST_F(SplitFiles, ExportRefusesWhatCannotBeSplit)
{
    // This name differs from old/dialogue.ovl only in the case of its extension, so both scripts
    // lead to dialogue.po. It takes a file system that tells case apart to hold the two side by
    // side.
    writeFile("old/dialogue.OVL", dialogueScript());
    const struct {
        const char* what;
        QStringList arguments;
        std::string err;
    } cases[] = {
        {"one file and a folder", {"--split", "team", "-o", "team.po"}, "give one"},
        {"a memory", {"--split", "team", "--format", "tmx"}, "a memory (--format tmx) is one file"},
        {"two scripts of one file name",
         {"--split", "team", "old/dialogue.ovl", "old/dialogue.OVL"},
         "would both be written to dialogue.po"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runVelmora(QStringList{"export"} + c.arguments);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_TRUE(run.err.contains(QByteArray::fromStdString(c.err))) << c.what << ": " << run.err.toStdString();
        // The refusal has to come before the folder is created. The cases share the name "team",
        // so a folder left by one would also fail those after it.
        EXPECT_FALSE(QDir("team").exists()) << c.what;
    }
}

} // namespace
} // namespace velmora::testing
