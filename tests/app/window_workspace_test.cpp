// The main window's workspace: a folder without old/ says what to do, File > Open
// Folder and the recent folders change the workspace (asking before changes are
// lost), File > Update From a Newer Game, whole script names, and the sizes kept
// between runs.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>

#include "app/editor_fixture.h"
#include "session/editor_session.h"
#include "support/script_builder.h"

namespace velmora::testing {

// Drives the main window as a user would and checks which folder it works on, what it shows for
// that folder, and what survives a close or an update. A test first lays out its folders by
// relative path and then calls start() on the fixture. The answers a dialog would give, such as
// folderToChoose and saveChoice, are set before the action that asks for them. What the window
// asked or said is read back from questions and messages, and workspaceRoot() gives the folder the
// session has open.
QString workspaceRoot(TForm1& form)
{
    return QString::fromLocal8Bit(form.session().folder().root().c_str());
}

// The window is not started in init(): each test calls start() itself, once the folders it needs
// are in place.
class WindowWorkspaceTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs all the slots on one object, with init() before and cleanup() after each, so a
    // new fixture here keeps one test's window and files from the next.
    void init() { editor = std::make_unique<EditorFixture>(); }
    void cleanup() { editor.reset(); }

    void aFolderWithoutOldSaysWhatToDoAndOpensAnother()
    {
        // Moving old/ away leaves the starting folder without scripts, and the scripts put under
        // game/ must not count for it.
        QDir().rename("old", "elsewhere");
        QDir().mkpath("game/old");
        writeFile("game/old/intro.ovl", ScriptBuilder().text("Hi").build());
        const QString game = QDir("game").absolutePath();
        const QString here = QDir::currentPath();

        editor->start();
        TForm1& form = *editor->form;
        QCOMPARE(form.Pages->currentWidget(), form.NoScriptsPage);
        QVERIFY(form.NoScriptsText->text().startsWith("There is no old/ folder in"));
        QVERIFY(form.NoScriptsText->text().contains("Open Folder"));

        // The choice has to be in place before the click, because mouseClick runs the button's
        // handler before it returns.
        editor->folderToChoose = game;
        QTest::mouseClick(form.OpenFolderButton, Qt::LeftButton);
        QCOMPARE(form.Pages->currentWidget(), form.Splitter1);
        QCOMPARE(workspaceRoot(form), game);
        QCOMPARE(QDir::currentPath(), here); // a folder opened is a value: the working directory stays
        QCOMPARE(form.FileList->count(), 1);
        editor->clickScript(0);
        // The path is relative to the workspace root, although the file is game/old/intro.ovl from
        // the working directory.
        QCOMPARE(form.workspace().CurrentPath, std::string("old/intro.ovl"));
        // One entry only: the folder the editor started in had no old/ and so was not listed.
        QCOMPARE(form.RecentFolders->actions().size(), 1);
        QCOMPARE(form.RecentFolders->actions().front()->text(), QDir::toNativeSeparators(game));
    }

    void anotherFolderAsksBeforeTheChangesAreLost()
    {
        writeFile("old/intro.ovl", ScriptBuilder().text("Hi").build());
        QDir().mkpath("other/old");
        const QString other = QDir("other").absolutePath();
        const QString here = QDir::currentPath();
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        editor->openPhrase(0);
        editor->typeIntoMemo("Hello");
        // The commit leaves a change that is not saved, which is what makes openFolder() ask.
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);

        // On Cancel the question is asked once, the workspace stays, and the change can still be
        // saved or discarded.
        editor->saveChoice = SaveChoice::Cancel;
        form.openFolder(other);
        QCOMPARE(editor->questions, QStringList{QString::fromUtf8(OpenWithChanges.data())});
        QCOMPARE(workspaceRoot(form), here);
        QVERIFY(editor->saveAndDiscardEnabled());

        editor->saveChoice = SaveChoice::Discard;
        form.openFolder(other);
        QCOMPARE(workspaceRoot(form), other);
        // other/old exists but is empty, so both counts must fall to zero; a row left in the grid
        // would belong to the script of the former workspace.
        QCOMPARE(form.FileList->count(), 0);
        QCOMPARE(form.List->model()->rowCount(), 0);
        QVERIFY(editor->saveAndDiscardDisabled());
        QVERIFY(!form.isWindowModified());

        // A recent folder that is gone is left out; one that cannot be entered is refused.
        editor->messages.clear();
        // This folder was never made. The refusal gives exactly one message, counted from the
        // clear() above, and leaves the workspace where it was.
        form.openFolder(here + "/missing");
        QCOMPARE(editor->messages.size(), 1);
        QVERIFY(editor->messages.front().contains("no such folder"));
        QCOMPARE(workspaceRoot(form), other);
    }

    // File > Recent Folders: the folder the editor started in, and no folder without old/.
    void recentFoldersHoldTheWorkspacesWithScripts()
    {
        const QString start = QDir::currentPath();
        QDir().mkpath("bare");
        QDir().mkpath("game/old");
        const QString bare = QDir("bare").absolutePath();
        const QString game = QDir("game").absolutePath();
        // Reads the menu through editor->form at each call, so it can be defined before start()
        // and sees the list as it is at that moment.
        const auto listed = [&] {
            QStringList folders;
            for (const QAction* action : editor->form->RecentFolders->actions())
                folders.append(action->text());
            return folders;
        };
        editor->start();
        QCOMPARE(listed(), QStringList{QDir::toNativeSeparators(start)});
        editor->form->openFolder(bare);
        // The folder does open, as the page shows, but it does not enter the list.
        QCOMPARE(editor->form->Pages->currentWidget(), editor->form->NoScriptsPage);
        QCOMPARE(listed(), QStringList{QDir::toNativeSeparators(start)});
        editor->form->openFolder(game);
        // The folder opened last comes first.
        QCOMPARE(listed(), (QStringList{QDir::toNativeSeparators(game), QDir::toNativeSeparators(start)}));
        QDir::setCurrent(start);
    }

    void wholeScriptNames()
    {
        const std::string longName = "a_script_with_a_rather_long_name_of_the_game.ovl";
        writeFile("old/" + longName, ScriptBuilder().text("Hi").build());
        editor->start();
        TForm1& form = *editor->form;
        const QRect row = form.FileList->visualItemRect(form.FileList->item(0));
        // The name is measured in the list's own font, so the check holds whatever font the system
        // gives. The row's width serves only the failure message.
        const int nameWidth = form.FileList->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
        QVERIFY2(form.FileList->viewport()->width() >= nameWidth, qPrintable(QString::number(row.width())));
    }

    void sizesAreKeptBetweenRuns()
    {
        writeFile("old/intro.ovl", ScriptBuilder().text("Hi").build());
        editor->start();
        editor->form->resize(900, 600);
        editor->form->Splitter2->setSizes({250, 300});
        editor->form->List->horizontalHeader()->resizeSection(PhraseGridModel::Original, 123);
        // A splitter fits the requested sizes to the room it has, so the sizes to expect later are
        // read back, not taken as 250 and 300.
        const QList<int> panes = editor->form->Splitter2->sizes();
        QVERIFY(editor->form->close());

        // The second start() stands for the next run, so the form is reached through editor->form
        // again and not through a reference taken before it.
        editor->start();
        QCOMPARE(editor->form->size(), QSize(900, 600));
        QCOMPARE(editor->form->Splitter2->sizes(), panes);
        QCOMPARE(editor->form->List->horizontalHeader()->sectionSize(PhraseGridModel::Original), 123);
    }

    // File > Update From a Newer Game: the translation whose original changed is marked
    // with both originals and filtered, until OK on its text as it is settles it.
    void anUpdateFromANewerGameMarksWhatItOutdatesUntilOK()
    {
        // Builds a script of two phrases in the game's font codes. Only the first phrase varies,
        // so the second is the same in both versions and shows what an update must leave alone.
        const auto script = [](const char* first) {
            return ScriptBuilder()
                .text(gameFontText(first) + "\x01" + gameFontText("Кай: Пора."))
                .bytes({0x00})
                .build();
        };
        writeFile("old/a.ovl", script("Мира: Ты пришла."));
        QDir().mkpath("game");
        writeFile("game/a.ovl", script("Мира: Ты всё-таки пришла."));
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0); // keeps the game's script in orig/
        editor->openPhrase(0);
        editor->typeIntoMemo("Мира: Пришла.");
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton); // Save

        editor->folderToChoose = QDir("game").absolutePath();
        // trigger() would work on an action that is in no menu, so its place in the File menu is
        // checked separately.
        QVERIFY(form.FileMenu->actions().contains(form.UpdateFromGame));
        form.UpdateFromGame->trigger();
        // Phrase 0 is translated and its original changed, hence 1 outdated; phrase 1 is equal in
        // both versions and is in none of the counts. The isEmpty() test guards back().
        QVERIFY2(!editor->messages.isEmpty() && editor->messages.back().startsWith(
                                                    "a.ovl: 0 phrases took the newer text, 1 outdated, 0 new, 0 gone"),
                 qPrintable(editor->messages.join('|')));
        editor->clickScript(0);
        QCOMPARE(form.session().phraseStates()[0], PhraseState::Outdated);
        const QString tip = form.List->model()->index(0, PhraseGridModel::Marks).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("\"Мира: Ты пришла.\" is now \"Мира: Ты всё-таки пришла.\""), qPrintable(tip));
        form.Filter->setCurrentText("Outdated");
        QVERIFY(!form.List->isRowHidden(0));
        QVERIFY(form.List->isRowHidden(1));
        form.Filter->setCurrentIndex(0);

        // Committing the text unchanged still counts as a decision: the state turns to Translated
        // at once, before the save.
        editor->openPhrase(0);
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton); // the text as it is
        QCOMPARE(form.session().phraseStates()[0], PhraseState::Translated);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists("orig/previous/a.ovl.json"));
        // Loading the script again shows that the settled state comes from the saved files and not
        // from the session's memory.
        editor->clickScript(0);
        QCOMPARE(form.session().phraseStates()[0], PhraseState::Translated);
    }

private:
    std::unique_ptr<EditorFixture> editor;
};

} // namespace velmora::testing

// Supplies main() with the application object widgets need; the .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(velmora::testing::WindowWorkspaceTest)
#include "window_workspace_test.moc"
