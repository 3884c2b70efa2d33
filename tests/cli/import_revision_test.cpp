// Import by history: an entry imported before and corrected in the same file applies
// again as "revised"; a change made after that import (apply, another file's import,
// another program) is refused and kept; msgcat's copies joined in either order give
// the same outcome; without velmora.db a revision is refused with a hint.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "project/project_database.h"
#include "support/loaded_script.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// The tests here go round one loop: export a.ovl, edit the entry in the .po file as a translator
// would, import it, and compare the summary, the phrase on disk and its history.
class ImportRevision : public ExchangeWorkspace {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", runScript(game));
        // Taken before the tests change anything, so the originals are the game's own phrases.
        ASSERT_EQ(runVelmora({"originals"}).status, 0);
    }

    // The folder is where the tool runs. It is left empty except in the msgcat test, which imports
    // into copies of the workspace.
    static ToolRun velmora(const QStringList& arguments, const QString& folder = {})
    {
        return runVelmora(arguments, ToolInput{{}, folder, {}});
    }

    static void exportTo(const QString& file)
    {
        const ToolRun exported = velmora({"export", "-o", file});
        ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    }

    // The entry of phrase `index` in `file` translated as `text` (one line).
    static void translate(const QString& file, int index, const QString& text)
    {
        // The file is edited as plain lines: from the entry's msgctxt line down to the next
        // msgstr, which is replaced. Everything else in the entry stays as the export wrote it, so
        // the import still sees what the export recorded there.
        QFile po(file);
        ASSERT_TRUE(po.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(po.readAll()).split(QChar('\n'));
        po.close();
        qsizetype at = lines.indexOf(QString("msgctxt \"a.ovl:%1\"").arg(index));
        ASSERT_GE(at, 0) << file.toStdString() << " has no entry " << index;
        while (!lines[at].startsWith(QStringLiteral("msgstr")))
            ++at;
        // The text goes in without escaping, so it must not hold a quotation mark or a backslash.
        lines[at] = "msgstr \"" + text + "\"";
        // A translation that the export wrote on lines of its own goes with the old one.
        while (at + 1 < lines.size() && lines[at + 1].startsWith(QChar('"')))
            lines.removeAt(at + 1);
        // The same QFile, closed after reading, is opened again and cut to nothing first, since
        // the new contents can be shorter than the old. It is closed when this function ends,
        // before the caller starts an import.
        ASSERT_TRUE(po.open(QIODevice::WriteOnly | QIODevice::Truncate));
        po.write(lines.join(QChar('\n')).toUtf8());
    }

    // Phrase `index` of old/a.ovl in `folder` as the translator reads it.
    static QString phrase(int index, const std::string& folder = ".")
    {
        // Read from disk at each call, so it shows what the tool saved. The bytes are taken as
        // Windows-1251, which suits a script that apply or import has saved, not one still in the
        // game's font codes.
        const LoadedScript loaded = loadFromDisk(folder + "/old/a.ovl");
        return QString::fromStdString(windows1251ToUtf8(entryText(loaded.ws.Entries.at(size_t(index)))));
    }

    // What import says of a.ovl, the first line of its summary.
    static std::string summary(const ToolRun& run) { return run.out.split('\n').first().toStdString(); }

    // Oldest first, one "kind file" per record. A record without a file keeps the space after its
    // kind, as in "apply ".
    static QStringList sources(int index)
    {
        const ToolRun run = velmora({"history", QString("a.ovl:%1").arg(index), "--json"});
        QStringList kinds;
        for (const QJsonValue& record : QJsonDocument::fromJson(run.out).array())
            kinds.append(record["source"]["kind"].toString() + ' ' + record["source"]["file"].toString());
        return kinds;
    }

    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "Мира: Идём.", "Кай: Уже."});
};

TEST_F(ImportRevision, ACorrectedEntryImportedAgainIsRevised)
{
    exportTo("team.po");
    // The misspelling is deliberate: it is the first version of the entry, which the next import
    // corrects.
    translate("team.po", 1, "Kai: Yse.");
    ToolRun imported = velmora({"import", "team.po"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(summary(imported), "a.ovl: 1 phrase replaced");

    translate("team.po", 1, "Kai: Yes.");
    imported = velmora({"import", "team.po"});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    // The phrase no longer has the text it was exported with, but the last change to it was this
    // file's own import, so the correction is taken. It is counted as revised, apart from the
    // phrases replaced.
    EXPECT_EQ(summary(imported), "a.ovl: 0 phrases replaced, 1 revised");
    EXPECT_TRUE(imported.err.isEmpty()) << imported.err.toStdString();
    EXPECT_EQ(phrase(1), "Kai: Yes.");

    // The same file named otherwise is the same file; the revision revised again.
    translate("team.po", 1, "Kai: Yes!");
    imported = velmora({"import", "./team.po"});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(summary(imported), "a.ovl: 0 phrases replaced, 1 revised");
    EXPECT_EQ(phrase(1), "Kai: Yes!");
    // The history keeps the file's name as it was typed, even though both spellings were matched
    // as one file.
    EXPECT_EQ(sources(1), QStringList({"import team.po", "import team.po", "import ./team.po"}));

    imported = velmora({"import", "team.po"});
    EXPECT_EQ(imported.status, 0);
    // The phrase already has the entry's text, so nothing is written and the status is still 0.
    EXPECT_EQ(summary(imported), "a.ovl: 0 phrases replaced, 1 already applied");
}

TEST_F(ImportRevision, AChangeAfterTheImportIsRefusedAndKept)
{
    exportTo("team.po");
    for (int index : {1, 2, 3})
        translate("team.po", index, QString("Team %1.").arg(index));
    ASSERT_EQ(velmora({"import", "team.po"}).status, 0);

    // Phrase 1 changed by apply, phrase 2 by another translator's file, phrase 3 by
    // another program.
    writeFile("edits.json", bytesOf(R"([{"index": 1, "lines": ["Applied."]}])"));
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--edits", "edits.json"}).status, 0);
    // Exported after team.po was imported, other.po starts from "Team 2." as the phrase stands, so
    // its import is accepted.
    exportTo("other.po");
    translate("other.po", 2, "Other 2.");
    ASSERT_EQ(velmora({"import", "other.po"}).status, 0);
    // The other program writes the whole script, so phrases 0 to 2 repeat what is on disk and only
    // phrase 3 changes. Phrase 0 is in Windows-1251 because the import had already turned it from
    // the game's font codes.
    writeLater("old/a.ovl", runScript({windows1251Text("Мира: Ты пришёл."), "Applied.", "Other 2.", "Outside."}));

    for (int index : {1, 2, 3})
        translate("team.po", index, QString("Team %1, revised.").arg(index));
    const ToolRun imported = velmora({"import", "team.po"});
    EXPECT_EQ(imported.status, 3);
    EXPECT_EQ(summary(imported), "a.ovl: 0 phrases replaced, 3 refused");
    // The empty first item stands for phrase 0, so that the array can be indexed by the phrase.
    const char* now[] = {"", "Applied.", "Other 2.", "Outside."};
    for (int index : {1, 2, 3}) {
        const QByteArray refusal = QString("error: a.ovl, phrase %1: changed since the export (the phrase now: \"%2\"; "
                                           "the translation: \"Team %1, revised.\")\n")
                                       .arg(index)
                                       .arg(now[index])
                                       .toUtf8();
        // The line in front of the message, with the file's name and line, is not compared here.
        // The phrase is then read back to see that the refusal left it alone.
        EXPECT_TRUE(imported.err.contains(refusal)) << imported.err.toStdString();
        EXPECT_EQ(phrase(index), now[index]);
    }
}

TEST_F(ImportRevision, TwoCopiesJoinedByMsgcatInEitherOrderGiveTheSameOutcome)
{
    // Anna's copy from before phrase 1 was translated, Boris's from after.
    exportTo("anna.po");
    // Between the two exports phrase 1 gets "Kai: Yes.", so only Boris's copy was made from the
    // phrase as it is now. Both copies are then given the same new text, so msgcat has one
    // translation to join.
    writeFile("edits.json", bytesOf(R"([{"index": 1, "lines": ["Kai: Yes."]}])"));
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--edits", "edits.json"}).status, 0);
    exportTo("boris.po");
    for (const QString file : {"anna.po", "boris.po"})
        translate(file, 1, "Kai: Yes!");
    for (const QStringList& order : {QStringList{"anna.po", "boris.po"}, QStringList{"boris.po", "anna.po"}}) {
        const std::optional<ToolRun> joined = runTool("msgcat", QStringList{"-o", "joined.po"} + order);
        if (!joined)
            GTEST_SKIP() << "msgcat is not installed (Debian package gettext)";
        ASSERT_EQ(joined->status, 0) << joined->err.toStdString();

        // Each order on a copy of the workspace as it is now.
        const QString copy = order.join('+');
        // The copy is named after its order, as in "anna.po+boris.po". It receives the script and
        // its original but not velmora.db, so the import has to decide from the joined entry
        // itself, without any history.
        ASSERT_TRUE(QDir().mkpath(copy + "/old") && QDir().mkpath(copy + "/orig"));
        for (const QString file : {"old/a.ovl", "orig/a.ovl"})
            ASSERT_TRUE(QFile::copy(file, copy + "/" + file));
        ASSERT_TRUE(QFile::copy("joined.po", copy + "/joined.po"));
        // Removed so that the second round cannot pick up the file joined in the first.
        ASSERT_TRUE(QFile::remove("joined.po"));
        const ToolRun imported = velmora({"import", "joined.po"}, copy);
        EXPECT_EQ(imported.status, 0) << copy.toStdString() << ": " << imported.err.toStdString();
        EXPECT_EQ(summary(imported), "a.ovl: 1 phrase replaced") << copy.toStdString();
        EXPECT_EQ(phrase(1, copy.toStdString()), "Kai: Yes!") << copy.toStdString();
    }
}

TEST_F(ImportRevision, WithoutTheDatabaseARevisionIsRefusedWithAHint)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> database; // empty: none at all
        const char* said;
    };
    const Case cases[] = {
        {"deleted", {}, ""},
        {"damaged", bytesOf("not a database at all"),
         "velmora: velmora.db was damaged (file is not a database) and is set aside as velmora.db.damaged; a new one "
         "is built from the scripts, and the history of the phrases is lost\n"},
    };
    exportTo("team.po");
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round's number makes the texts differ, so the second round's import does change the
        // phrase. It is itself a revision of team.po's entry, accepted through the database built
        // again in the first round.
        const QString imported = QString("Kai: import %1.").arg(++round);
        translate("team.po", 1, imported);
        ASSERT_EQ(velmora({"import", "team.po"}).status, 0);
        // The empty companion is velmora.db itself; the other two are the files SQLite keeps
        // beside it. They must go as well, since they belong to the database being removed.
        for (const char* companion : {"", "-wal", "-shm"})
            QFile::remove(QString::fromLatin1(ProjectDatabaseName.data()) + companion);
        if (!c.database.empty())
            writeFile(std::string(ProjectDatabaseName), c.database);

        translate("team.po", 1, imported + " Revised.");
        const ToolRun revised = velmora({"import", "team.po"});
        EXPECT_EQ(revised.status, 3);
        // The line number is taken out of the message itself, between its first two colons, so the
        // test does not depend on where the export places the entry. %2 is the earlier import's
        // text, both as the phrase now and as the start of the revision.
        EXPECT_TRUE(revised.err.startsWith(
            QString("team.po:%1: error: a.ovl, phrase 1: changed since the export (the phrase now: \"%2\"; the "
                    "translation: \"%2 Revised.\"; velmora.db has no record of how the phrase got its text, so "
                    "whether an earlier import of this entry wrote it cannot be told: export the script again and "
                    "revise the new file's entry)\n")
                .arg(revised.err.split(':').value(1).toInt())
                .arg(imported)
                .toUtf8()))
            << revised.err.toStdString();
        EXPECT_TRUE(revised.err.endsWith(c.said)) << revised.err.toStdString();
        // The refused revision leaves the text of the earlier import in place.
        EXPECT_EQ(phrase(1), imported);
        // Taken into a new export, the revision applies.
        ASSERT_TRUE(QFile::remove("team.po"));
        // The new export records the phrase as it is now, so the same revision needs no history to
        // be accepted and counts as replaced, not as revised.
        exportTo("team.po");
        translate("team.po", 1, imported + " Revised.");
        const ToolRun again = velmora({"import", "team.po"});
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_EQ(summary(again), "a.ovl: 1 phrase replaced");
    }
}

} // namespace
} // namespace velmora::testing
