// The main window over the project database: the script list's counts read from
// velmora.db's index without reading an unchanged file, brought up to date in the
// background, and the whole game's progress over the list and in the status bar,
// following commits, Saves and files changed by another program; a Save's changes
// recorded, and a database that cannot take them said in the status bar and the log.

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>

#include <chrono>
#include <filesystem>

#include "app/editor_fixture.h"
#include "app/script_list_delegate.h"
#include "project/phrase_history.h"
#include "project/project_database.h"
#include "project/script_index.h"
#include "project/sqlite_connection.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {

class WindowProjectTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        QDir().mkpath("orig");
        for (const std::string name : {"a.ovl", "b.ovl"}) {
            writeFile("old/" + name, runScript(game));
            writeFile("orig/" + name, runScript(game));
        }
    }
    void cleanup() { editor.reset(); }

    void theCountsAndTheGameFollowCommitsSavesAndOtherPrograms()
    {
        editor->start();
        TForm1& form = *editor->form;
        QTRY_COMPARE(form.GameLabel->text(), QString("0 of 4 phrases translated in 2 scripts"));
        QCOMPARE(countOf(0), QString("0 of 2 translated"));
        QCOMPARE(countOf(1), QString("0 of 2 translated"));
        QCOMPARE(form.GameStatus->text(), QString("Game: 0 of 4 translated"));
        QVERIFY(form.GameLabel->geometry().bottom() < form.FileList->geometry().top());

        // A commit counts at once, before the Save.
        editor->clickScript(0);
        editor->openPhrase(1);
        editor->typeIntoMemo("Kai: Yes.");
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QCOMPARE(countOf(0), QString("1 of 2 translated"));
        QCOMPARE(form.GameLabel->text(), QString("1 of 4 phrases translated in 2 scripts"));
        QCOMPARE(form.GameStatus->text(), QString("Game: 1 of 4 translated"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const HistoryRead history = readHistory("a.ovl", 1);
        QCOMPARE(history.records.size(), size_t(1));
        QCOMPARE(history.records[0].source.kind, ChangeKind::Dialog);

        // Another program translates a phrase of b.ovl; the window, active again, counts it.
        writeLater("old/b.ovl", runScript({"Mira: You came.", game[1], game[2]}));
        form.refreshScriptCounts();
        QTRY_COMPARE(countOf(1), QString("1 of 2 translated"));
        QTRY_COMPARE(form.GameLabel->text(), QString("2 of 4 phrases translated in 2 scripts"));

        // Changes dropped with another script selected: its count is its file's again.
        editor->openPhrase(0);
        editor->typeIntoMemo("Mira: Hi.");
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QCOMPARE(countOf(0), QString("2 of 2 translated"));
        editor->saveChoice = SaveChoice::Discard;
        editor->clickScript(1);
        QCOMPARE(countOf(0), QString("1 of 2 translated"));
        QCOMPARE(form.GameLabel->text(), QString("2 of 4 phrases translated in 2 scripts"));
    }

    // An unchanged file is never read for its count: what the index holds is shown,
    // even where the bytes were changed behind a size and a time that stayed the same.
    void anUnchangedFileIsCountedFromTheIndexAlone()
    {
        namespace fs = std::filesystem;
        const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* path : {"old/a.ovl", "old/b.ovl", "orig/a.ovl", "orig/b.ovl"})
            fs::last_write_time(path, longAgo);
        QVERIFY(refreshWholeIndex().outcome.done());
        writeFile("old/a.ovl", runScript({game[0], "Kai: Da.", game[2]}));
        QCOMPARE(readBack("old/a.ovl").size(), runScript(game).size());
        fs::last_write_time("old/a.ovl", longAgo);

        editor->start();
        TForm1& form = *editor->form;
        QTRY_COMPARE(form.GameLabel->text(), QString("0 of 4 phrases translated in 2 scripts"));
        QCOMPARE(countOf(0), QString("0 of 2 translated"));
        // Its time changed, it is read.
        fs::last_write_time("old/a.ovl", longAgo + std::chrono::seconds(1));
        form.refreshScriptCounts();
        QTRY_COMPARE(countOf(0), QString("1 of 2 translated"));
    }

    void aSaveThatCannotBeRecordedIsSaidOnceAndTheWorkGoesOn()
    {
        editor->start();
        TForm1& form = *editor->form;
        QTRY_VERIFY(!form.GameLabel->text().contains(QString::fromUtf8("counting")));
        SqliteConnection other(std::string(ProjectDatabaseName), SqliteConnection::Mode::ReadWrite, 0);
        other.begin();
        QVERIFY(other.ok());

        const QString busy = "velmora.db is busy: another program has kept it locked for more than 200 ms; the "
                             "script is saved, and its changes will be recorded as changes from outside once "
                             "velmora.db can be written";
        editor->clickScript(0);
        for (const char* text : {"Kai: Yes.", "Kai: Yes!"}) {
            editor->openPhrase(1);
            editor->typeIntoMemo(text);
            QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            QVERIFY(editor->saveAndDiscardDisabled());
            // Said at the first Save that could not record, not again while it lasts.
            const bool first = QString(text) == "Kai: Yes.";
            QCOMPARE(form.StatusBar1->currentMessage().endsWith("bytes; " + busy), first);
            QCOMPARE(form.info->toPlainText().contains(busy), first);
        }
        QVERIFY(editor->messages.isEmpty());
        QCOMPARE(countOf(0), QString("1 of 2 translated"));
    }

private:
    [[nodiscard]] QString countOf(int row) const
    {
        return editor->form->FileList->item(row)->data(ScriptListDelegate::ProgressRole).toString();
    }

    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "..."});
    std::unique_ptr<EditorFixture> editor;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::WindowProjectTest)
#include "window_project_test.moc"
