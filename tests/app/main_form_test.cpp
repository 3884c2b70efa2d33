// The main window through its real widgets: the file list, the typical road of an
// edit, the refusals, Discard, "RUS", Save, Generate and the question on closing.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>

#include "app/display_text.h"
#include "app/editor_fixture.h"
#include "app/replace_form.h"
#include "app/script_list_delegate.h"
#include "edit/code_page_switch.h"
#include "format/game_text.h"
#include "session/editor_session.h"
#include "support/demo_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {

namespace {

// The game's own letters for "Да": font codes of Д and а.
const std::string GameText = "\xA9\xC6";

} // namespace

// Each test runs the main window as a user would, with simulated clicks and keys, and then reads
// the outcome from the widgets, the workspace, the session and the files on disk. The fixture is
// new for each test and its scripts are written before the test calls start(), so a test that
// needs other scripts writes them in between. Instead of opening dialogs, the fixture records
// messages and questions and answers them from saveChoice and answer, which must be set before the
// step that asks. Scripts are picked by their row in the file list, so adding one can shift the
// rows after it. Work moves from old/, where scripts are loaded and saved, to new/, where Generate
// writes.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and before each data row of a function that
    // has a _data table, so no row sees the files or changes of the row before it.
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        // Two phrases parted by \x01: one in the game's own letters and one in Latin letters. Only
        // the first counts as text to translate, which is why later tests expect "0 of 1
        // translated" from a list of two rows.
        writeFile("old/intro.ovl", ScriptBuilder()
                                       .text(GameText + "\x01"
                                                        "Hi")
                                       .build());
        // Three Latin phrases and so "nothing to translate"; the capitals in the name and
        // extension also test that listing and sorting ignore case.
        writeFile("old/SCENE01.OVL", ScriptBuilder().text("one\x01two\x01three").build());
        // The extension only begins like that of a script; theWindowAtStart expects two entries,
        // so this file must stay out of the list.
        writeFile("old/a.ovlx", ScriptBuilder().text("x").build());
    }

    // Destroys the old fixture before init() builds the next. Without this the assignment in
    // init() would construct the new fixture first and delete the old one after it, and the two
    // would overlap.
    void cleanup() { editor.reset(); }

    void theWindowAtStart()
    {
        editor->start();
        TForm1& form = *editor->form;
        QCOMPARE(form.windowTitle(), QString("Velmora - Script Editor   (Kopa)"));
        QCOMPARE(form.size(), QSize(920, 640));
        QCOMPARE(form.minimumSize(), QSize(400, 300));
        // Compares centres of the frame, not of the client area, and allows 4 pixels in all,
        // horizontal plus vertical, for rounding.
        QVERIFY((form.frameGeometry().center() - form.screen()->availableGeometry().center()).manhattanLength() <= 4);
        QCOMPARE(form.FileList->count(), 2);
        // The order ignores case: by plain byte values the capital S of SCENE01.OVL would sort
        // before the small i of intro.ovl.
        QCOMPARE(form.FileList->item(0)->text(), QString("intro.ovl"));
        QCOMPARE(form.FileList->item(1)->text(), QString("SCENE01.OVL"));
        QVERIFY(editor->saveAndDiscardDisabled());
        QVERIFY(!form.Button3->isEnabled()); // no script to generate yet
        // "RUS" stays enabled with no script loaded, so a click on it has to cope with an empty
        // list; codePageSwitchOnAnEmptyListDoesNothing covers that.
        QVERIFY(form.btChgCPClick->isEnabled());
        QCOMPARE(form.Form2->isVisible(), false);
        QVERIFY(!form.session().traceMode());
        QVERIFY(!form.workspace().Loaded());
    }

    void aFirstArgumentTurnsTraceModeOn()
    {
        // Even the word "off" turns trace mode on, so the argument is not read as a switch value.
        editor->start({"off"});
        QVERIFY(editor->form->session().traceMode());
    }

    // Follows one phrase through the whole round: load, "RUS", edit, commit, Save, Generate. After
    // each step it checks whether Save and Discard are enabled, since they mirror whether the
    // script has unsaved changes.
    void theTypicalRoad()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QCOMPARE(form.workspace().CurrentPath, std::string("old/intro.ovl"));
        QVERIFY(form.info->toPlainText().startsWith("filetype=2\nCheck OK!"));
        QCOMPARE(form.List->model()->rowCount(), 2);
        QCOMPARE(form.Gauge1->text(), QString("0% translated"));

        // Turning the letters changes the entries in memory and so counts as an unsaved change,
        // though no phrase was edited.
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Да"));
        QVERIFY(editor->saveAndDiscardEnabled());

        editor->openPhrase(0);
        QVERIFY(form.Form2->isVisible());
        // The main window is disabled while the phrase dialog is open, so no other script or
        // phrase can be picked under it; the commit has to enable it again.
        QVERIFY(!form.isEnabled());
        // The memo holds the phrase with a line break after it, which does not become part of the
        // entry when the text is committed.
        QCOMPARE(form.Form2->Memo1->toPlainText(), QString::fromUtf8("Да\n"));
        editor->typeIntoMemo(QString::fromUtf8("Нет, ёж\nвторая"));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QVERIFY(!form.Form2->isVisible());
        QVERIFY(form.isEnabled());
        // The number in brackets is not the length of the whole entry: the first line has 7
        // characters and the second 6, 14 with the separator, yet the prefix is [007]. The text
        // itself is held in Windows-1251, for example \xB8 for ё.
        QCOMPARE(form.workspace().Entries[0],
                 std::string("[007]\xCD\xE5\xF2, \xB8\xE6") + LineSeparator + "\xE2\xF2\xEE\xF0\xE0\xFF");
        // In the grid the line separator appears as a visible mark, so a phrase of two lines still
        // fits one row.
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Нет, ёж") + QChar(LineMark) + QString::fromUtf8("вторая"));
        QVERIFY(editor->saveAndDiscardEnabled());

        // The messages are joined into the failure text, so a Save that complains shows its reason
        // in the test log.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY2(editor->messages.isEmpty(), qPrintable(editor->messages.join('|')));
        QVERIFY(editor->saveAndDiscardDisabled());
        // The Save reads the script back in, so equal entries here show that the text survived the
        // trip through the file, line separator included.
        QCOMPARE(form.workspace().Entries[0],
                 std::string("[007]\xCD\xE5\xF2, \xB8\xE6") + LineSeparator + "\xE2\xF2\xEE\xF0\xE0\xFF");

        // Generate writes its result under new/ and leaves the script without unsaved changes.
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QVERIFY(fileExists("new/intro.ovl"));
        QVERIFY(editor->saveAndDiscardDisabled());
    }

    void anotherScriptIsRefusedWhileChangesAreUnsaved()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        // A copy, not a reference: the comparison at the end needs the entries as they were before
        // the refused switches.
        const std::vector<std::string> changed = form.workspace().Entries;

        editor->saveChoice = SaveChoice::Cancel;
        editor->clickScript(1);
        // The click has already moved the list's current row by the time the question is answered,
        // so a refusal must put the row back to the script that is still loaded.
        QCOMPARE(form.FileList->currentRow(), 0);
        // The arrow key takes another way to the same switch and must be refused as well; pending
        // events are run so that work queued by the key is done before the checks.
        QTest::keyClick(form.FileList, Qt::Key_Down);
        QCoreApplication::processEvents();
        // One question for the click and one for the key, two in all: a refusal that sets the row
        // back must not itself ask again.
        QCOMPARE(editor->questions, QStringList(2, QString::fromUtf8(SwitchWithChanges.data())));
        QVERIFY(editor->messages.isEmpty());
        QCOMPARE(form.FileList->currentRow(), 0);
        // Qt keeps the current row and the selection apart, so both are checked; otherwise the
        // list could highlight one script while the window shows another.
        QCOMPARE(form.FileList->selectedItems(), QList<QListWidgetItem*>{form.FileList->item(0)});
        QCOMPARE(form.workspace().CurrentPath, std::string("old/intro.ovl"));
        QCOMPARE(form.workspace().Entries, changed);
        QVERIFY(editor->saveAndDiscardEnabled());
    }

    void discardReadsTheScriptAgain()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        // The entry is back in the game's letters, as in the file: Discard undoes the turn by
        // "RUS" along with any edits.
        QCOMPARE(form.workspace().Entries[0], "[002]" + GameText);
        QVERIFY(editor->saveAndDiscardDisabled());
        QCOMPARE(form.FileList->currentRow(), 0);

        // With nothing unsaved, the next script opens without being held back.
        editor->clickScript(1);
        QCOMPARE(form.workspace().CurrentPath, std::string("old/SCENE01.OVL"));
        QVERIFY(editor->messages.isEmpty());
    }

    void aCommitMovesTheOffsetsBehindThePhrase()
    {
        // The text is given with its length, 6, because it ends in a zero byte that a string built
        // from the bare literal would drop. Behind it comes an address that points at the label
        // "end", the value that has to move when the phrase grows.
        ScriptBuilder script;
        script
            .text(std::string("Hi\x01"
                              "Yo\0",
                              6))
            .bytes({0x0B, 0x36})
            .address("end")
            .label("end")
            .bytes({0x0F});
        writeFile("old/jump.ovl", script.build());
        editor->start();
        TForm1& form = *editor->form;
        // Row 1 is jump.ovl, which sorts between intro.ovl and SCENE01.OVL.
        editor->clickScript(1);
        // A reference, so the checks after the commit see the changed tables, while the first
        // phrase's offset is copied out as the fixed point to count from.
        const Workspace& ws = form.workspace();
        const uint16_t phrase = ws.PhraseOffsets.at(0);
        // "Hi" takes 2 bytes and its separator 1, so "Yo" starts 3 bytes after the first phrase.
        QCOMPARE(ws.PhraseOffsets, (std::vector<uint16_t>{phrase, uint16_t(phrase + 3)}));
        QVERIFY(std::count(ws.AddressTable.begin(), ws.AddressTable.end(), script.offsetOf("end")) == 1);

        editor->openPhrase(0);
        editor->typeIntoMemo("Hello");
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        // "Hello" takes 5 bytes plus the separator, so the second phrase now starts at +6.
        // Everything behind the edit moves by 3, the difference between 5 and 2, and the address
        // of "end" must move by the same 3. The builder still reports the old offset, hence the +
        // 3 below.
        QCOMPARE(ws.PhraseOffsets, (std::vector<uint16_t>{phrase, uint16_t(phrase + 6)}));
        QVERIFY(std::count(ws.AddressTable.begin(), ws.AddressTable.end(), script.offsetOf("end") + 3) == 1);
    }

    void codePageSwitchOnAnEmptyListDoesNothing()
    {
        editor->start();
        // No script has been clicked, so there are no entries to turn; the click must neither mark
        // a change nor raise a message.
        QTest::mouseClick(editor->form->btChgCPClick, Qt::LeftButton);
        QVERIFY(editor->saveAndDiscardDisabled());
        QVERIFY(editor->messages.isEmpty());
    }

    // After Save the list holds Windows-1251 letters: RUS again would garble the capitals.
    void codePageSwitchAfterSaveChangesNothingAndSaysSo()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(editor->saveAndDiscardDisabled());
        // Taken after the Save, since the Save itself loads the script again; the second "RUS" is
        // measured against this state.
        const std::vector<std::string> saved = form.workspace().Entries;

        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        QCOMPARE(form.workspace().Entries, saved);
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Да"));
        QVERIFY(editor->saveAndDiscardDisabled());
        // The notice goes to the info pane and not to a message box. The check polls, so it also
        // passes when the text is added a little later.
        QTRY_VERIFY(form.info->toPlainText().endsWith(QString::fromUtf8(NothingToTurn.data())));
        QVERIFY2(editor->messages.isEmpty(), qPrintable(editor->messages.join('|')));
    }

    void generateIsOffWithoutAScriptAndAsksWithUnsavedChanges()
    {
        editor->start();
        TForm1& form = *editor->form;
        QVERIFY(!form.Button3->isEnabled());
        // The button is disabled, so the click must have no effect, not even a message.
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QVERIFY(editor->messages.isEmpty());

        editor->clickScript(0);
        QVERIFY(form.Button3->isEnabled());
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        editor->messages.clear();
        editor->saveChoice = SaveChoice::Cancel;
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        // Exactly one question, and after Cancel the changes are still there and new/ holds no
        // file.
        QCOMPARE(editor->questions, QStringList{QString::fromUtf8(GenerateWithChanges.data())});
        QVERIFY(editor->saveAndDiscardEnabled());
        QVERIFY(QDir("new").isEmpty());
    }

    void aSaveThatWroteNothingKeepsTheChanges()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        const std::vector<std::string> changed = form.workspace().Entries;
        // With the script gone from the disk and the confirmation refused, the Save has nothing it
        // may write to.
        QFile::remove("old/intro.ovl");
        QDir().rmdir("old");
        editor->answer = false;

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // Either a message or a question will do: the test demands that the user hears of it, not
        // in which form.
        QVERIFY(!editor->messages.isEmpty() || !editor->questions.isEmpty());
        QVERIFY(editor->saveAndDiscardEnabled());
        // A Save that fails must not reload or clear the entries, or the only copy of the changes
        // would be lost.
        QCOMPARE(form.workspace().Entries, changed);
    }

    void closingWithUnsavedChangesAsksFirst()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        // A script that is loaded but unchanged closes without a question.
        QVERIFY(form.close());
        QVERIFY(editor->questions.isEmpty());

        // From here on the window is reached through editor->form, because the reference above was
        // bound to the window of the first start().
        editor->start();
        editor->clickScript(0);
        QTest::mouseClick(editor->form->btChgCPClick, Qt::LeftButton);
        editor->saveChoice = SaveChoice::Cancel;
        // close() returns false when the window refuses to close, which is what Cancel has to
        // bring about.
        QVERIFY(!editor->form->close());
        QVERIFY(editor->form->isVisible());
        QCOMPARE(editor->questions, QStringList{QString::fromUtf8(CloseWithChanges.data())});
        editor->saveChoice = SaveChoice::Discard;
        QVERIFY(editor->form->close());
    }

    // Each step that would lose unsaved changes asks first: Save writes them and the step
    // goes on, Discard drops them and the step goes on, Cancel keeps them and the step is
    // not taken, nor is it after a Save that wrote nothing.
    void stepsThatWouldLoseChangesAskToSaveDiscardOrCancel_data()
    {
        // Four steps times four outcomes give 16 rows. The answer travels as an int, which Qt Test
        // can store without registering the enum, and the test casts it back. A Save appears twice
        // per step, told apart by saveFails.
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        for (const char* step : {"another script", "Generate", "close", "Open Folder"}) {
            QTest::addRow("%s, Save", step) << step << int(SaveChoice::Save) << false;
            QTest::addRow("%s, a Save that writes nothing", step) << step << int(SaveChoice::Save) << true;
            QTest::addRow("%s, Discard", step) << step << int(SaveChoice::Discard) << false;
            QTest::addRow("%s, Cancel", step) << step << int(SaveChoice::Cancel) << false;
        }
    }

    // Makes an unsaved change with "RUS", tries one step under the row's answer and records in
    // taken whether the step had its effect. The checks after the branches are then the same for
    // all four steps.
    void stepsThatWouldLoseChangesAskToSaveDiscardOrCancel()
    {
        QFETCH(QString, step);
        QFETCH(int, answer);
        const auto choice = SaveChoice(answer);
        QFETCH(bool, saveFails);
        // A second folder with its own old/ gives the "Open Folder" step somewhere to go.
        QDir().mkpath("other/old");
        const QString other = QDir("other").absolutePath();
        // Read before the window starts, so these are the bytes against which a Save, or the lack
        // of one, can be seen.
        const std::vector<uint8_t> asLoaded = readBack("old/intro.ovl");
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        editor->saveChoice = choice;
        editor->answer = false; // keeps a script that went missing since the load: the Save writes nothing
        if (saveFails)
            QFile::remove("old/intro.ovl");

        // Each branch judges by the result and not by a return value alone: the script now loaded,
        // the file generated, the window gone or the folder now open.
        bool taken = false;
        if (step == "another script") {
            editor->clickScript(1);
            taken = form.workspace().CurrentPath == "old/SCENE01.OVL";
            QCOMPARE(form.FileList->currentRow(), taken ? 1 : 0);
        } else if (step == "Generate") {
            QTest::mouseClick(form.Button3, Qt::LeftButton);
            taken = fileExists("new/intro.ovl");
        } else if (step == "close") {
            taken = form.close();
            QCOMPARE(form.isVisible(), !taken);
        } else {
            // Called directly with a path, so the row tests the question about changes and not the
            // choosing of a folder.
            form.openFolder(other);
            taken = QString::fromLocal8Bit(form.session().folder().root().c_str()) == other;
        }
        // Puts the removed file back, so that it can be read below and compares equal to the bytes
        // loaded; the "file changed" check then comes out false, as it should for a Save that
        // wrote nothing.
        if (saveFails)
            writeFile("old/intro.ovl", asLoaded);

        QVERIFY(!editor->questions.isEmpty());
        const std::string_view question = step == "another script" ? SwitchWithChanges
                                          : step == "Generate"     ? GenerateWithChanges
                                          : step == "close"        ? CloseWithChanges
                                                                   : OpenWithChanges;
        // Only the first question is compared, which leaves room for a further one when the Save
        // finds its file missing.
        QCOMPARE(editor->questions.front(), QString::fromUtf8(question.data(), qsizetype(question.size())));
        // For example, Save and Discard both let the step go on, Cancel stops it, and a Save with
        // saveFails set stops it too, since going on would lose the changes.
        QCOMPARE(taken, choice != SaveChoice::Cancel && !saveFails);
        // The script on disk may differ from what was loaded in one case only, a Save that
        // succeeded; Discard and Cancel must leave it byte for byte as it was.
        QCOMPARE(readBack("old/intro.ovl") != asLoaded, choice == SaveChoice::Save && !saveFails);
        if (!taken) {
            QVERIFY(editor->saveAndDiscardEnabled());
            QVERIFY(form.isWindowModified());
        }
        if (step == "Generate" && choice == SaveChoice::Discard) // the copy of the file, in the game's letters
            QCOMPARE(readBack("new/intro.ovl"), asLoaded);
    }

    void theGridShowsEachPhraseAndTheCounts()
    {
        editor->start();
        TForm1& form = *editor->form;
        // The counts in the file list may arrive after the window is up, so these checks poll
        // instead of reading once.
        QTRY_COMPARE(form.FileList->item(0)->data(ScriptListDelegate::ProgressRole).toString(),
                     QString("0 of 1 translated"));
        QTRY_COMPARE(form.FileList->item(1)->data(ScriptListDelegate::ProgressRole).toString(),
                     QString("nothing to translate"));
        editor->clickScript(0);
        const QAbstractItemModel& grid = *form.List->model();
        const auto shown = [&](int row, int column) { return grid.index(row, column).data().toString(); };
        // The original is already shown in readable letters although "RUS" has not been pressed.
        QCOMPARE(shown(0, PhraseGridModel::Original), QString::fromUtf8("Да"));
        QCOMPARE(shown(0, PhraseGridModel::State), QString("untouched"));
        QCOMPARE(form.Progress->text(), QString("0 of 1 translated"));

        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("Нет"));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        // A commit changes the translation column only; the original stays as the text to compare
        // with.
        QCOMPARE(shown(0, PhraseGridModel::Original), QString::fromUtf8("Да"));
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Нет"));
        QCOMPARE(shown(0, PhraseGridModel::Lengths), QString("3"));
        QCOMPARE(shown(0, PhraseGridModel::State), QString("translated"));
        // The label and the entry in the file list are checked without waiting: a commit must
        // update both at once.
        QCOMPARE(form.Progress->text(), QString("1 of 1 translated"));
        QCOMPARE(form.FileList->item(0)->data(ScriptListDelegate::ProgressRole).toString(),
                 QString("1 of 1 translated"));
    }

    void theKeyboardAlone()
    {
        editor->start();
        TForm1& form = *editor->form;
        // Key focus works only in an active window, so this comes before setFocus().
        form.activateWindow();
        form.FileList->setFocus();
        // Down and then Up end on the first script; the check polls because the load may follow
        // the keys with a delay.
        QTest::keyClick(form.FileList, Qt::Key_Down);
        QTest::keyClick(form.FileList, Qt::Key_Up);
        QTRY_COMPARE(form.workspace().CurrentPath, std::string("old/intro.ovl"));

        // Tab goes round the file list, the grid and the buttons that are enabled; never to RUS.
        QWidgetList reached;
        // Each Tab goes to the widget that has the focus at that moment, so the loop walks the
        // real focus chain. Three widgets are reachable now, so six presses go round twice and
        // would show a stray stop at "RUS".
        for (int press = 0; press < 6; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        }
        QCOMPARE(reached.mid(0, 3), (QWidgetList{form.List, form.Button3, form.FileList}));
        QVERIFY(!reached.contains(form.btChgCPClick));

        // Ctrl+R turns the letters; Enter on a phrase opens it; Esc closes it and the grid has the focus again.
        QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Да"));
        form.List->setFocus();
        // Moves from the first phrase to the second, the one that reads "Hi".
        QTest::keyClick(form.List, Qt::Key_Down);
        QTest::keyClick(form.List, Qt::Key_Return);
        QVERIFY(form.Form2->isVisible());
        QVERIFY(form.Form2->Memo1->toPlainText().startsWith("Hi"));
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Escape);
        QVERIFY(!form.Form2->isVisible());
        // Focus returns to the grid only once the main window is active again, so this is polled.
        // The row must still be 1, or the keyboard user would lose the place.
        QTRY_COMPARE(QApplication::focusWidget(), form.List);
        QCOMPARE(form.List->currentIndex().row(), 1);

        // Tab now reaches Save and Discard as well; Ctrl+S saves.
        reached.clear();
        // Starting from the grid, four presses go once round: "RUS" has left unsaved changes, so
        // Save and Discard are now enabled and join the chain.
        for (int press = 0; press < 4; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        }
        QCOMPARE(reached, (QWidgetList{form.Button1, form.Button2, form.Button3, form.FileList}));
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(editor->saveAndDiscardDisabled());
        QVERIFY(editor->messages.isEmpty());
    }

    void theDialogsKeysWalkThePhrases()
    {
        // Three phrases that all need translating; three.ovl sorts last, which makes it row 2 of
        // the file list.
        writeFile("old/three.ovl", ScriptBuilder().text(GameText + "\x01" + GameText + "\x01" + GameText).build());
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(2);
        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("Нет"));
        // The key both commits the typed text and opens the next phrase, and the dialog stays open
        // meanwhile. The grid's current row has to follow the open phrase.
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(form.Form2->isVisible());
        QCOMPARE(form.session().openPhraseIndex(), 1);
        QCOMPARE(form.List->currentIndex().row(), 1);
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Нет"));

        QTest::keyClick(form.Form2->Memo1, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(form.session().openPhraseIndex(), 0);
        // Going back shows the committed text, not the original.
        QVERIFY(form.Form2->Memo1->toPlainText().startsWith(QString::fromUtf8("Нет")));
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(form.session().openPhraseIndex(), 2);
        // There is no phrase after index 2, so this third step closes the dialog and the status
        // bar says why. Phrases are counted from 0 there, as in the grid.
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(!form.Form2->isVisible());
        QCOMPARE(form.StatusBar1->currentMessage(), QString("Phrase 2 is the last one."));
        QTRY_COMPARE(QApplication::focusWidget(), form.List);
        QCOMPARE(form.List->currentIndex().row(), 2);
    }

    void theWindowSaysWhatHappened()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        // The "[*]" is Qt's placeholder for the modified mark: windowTitle() returns it as it
        // stands, and setWindowModified() decides whether a mark is drawn in its place.
        QCOMPARE(form.windowTitle(), QString("intro.ovl[*] - Velmora - Script Editor   (Kopa)"));
        QVERIFY(!form.isWindowModified());
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        QVERIFY(form.isWindowModified());
        // One phrase, not two: "Hi" has no letters to turn.
        QVERIFY(form.StatusBar1->currentMessage().startsWith("RUS: 1 phrase turned"));

        editor->openPhrase(1);
        editor->typeIntoMemo(QString::fromUtf8("«Hi»"));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        // The commit replaces the typographic quotes and names each replacement, so the change to
        // the typed text does not go unnoticed.
        QCOMPARE(form.StatusBar1->currentMessage(),
                 QString::fromUtf8("Phrase 1 committed. « replaced by \"; » replaced by \"."));

        // Discard asks a plain yes or no, so it is answer and not saveChoice that refuses it here.
        editor->answer = false;
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(editor->questions, QStringList{QString::fromUtf8(DiscardChanges.data())});
        QVERIFY(form.isWindowModified());
        QVERIFY(editor->saveAndDiscardEnabled());

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isWindowModified());
        // The size is read from the file on disk, so the message must report what was really
        // written.
        QCOMPARE(form.StatusBar1->currentMessage(),
                 QString("Saved old/intro.ovl, %1 bytes").arg(readBack("old/intro.ovl").size()));
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QCOMPARE(form.StatusBar1->currentMessage(), QString("Wrote new/intro.ovl"));
        // Still only the question about Discard: Save asked nothing, and Generate had no unsaved
        // changes to ask about.
        QCOMPARE(editor->questions.size(), 1);
    }

    // The gauge beside Save shows how far the script is translated, and how far a load
    // has read only while it runs.
    void theGaugeShowsTheTranslation()
    {
        editor->start();
        TForm1& form = *editor->form;
        QCOMPARE(form.Gauge1->text(), QString());
        QStringList shown;
        // The load runs to its end inside the click, so its values can be seen only by recording
        // them as they change; afterwards the gauge already shows the translation again.
        connect(form.Gauge1, &QProgressBar::valueChanged, this, [&] { shown.append(form.Gauge1->text()); });
        editor->clickScript(0);
        QVERIFY2(shown.contains("100%"), qPrintable(shown.join('|'))); // the load, read to its end
        QCOMPARE(form.Gauge1->text(), QString("0% translated"));
        QCOMPARE(form.Progress->text(), QString("0 of 1 translated"));

        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("Нет"));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        // The one phrase that needs translating is done, so 1 of 1 gives 100%; "Hi" does not
        // count.
        QCOMPARE(form.Gauge1->text(), QString("100% translated"));
        shown.clear();
        QTest::mouseClick(form.Button1, Qt::LeftButton); // the Save loads the script again
        QCOMPARE(form.Gauge1->text(), QString("100% translated"));
        editor->clickScript(1);
        QCOMPARE(form.Gauge1->text(), QString("nothing to translate"));
    }

    // A message box of a load comes once the window shows the new script whole: its
    // title, its phrases and their originals, never the last script's.
    void aLoadsMessageBoxWaitsForTheScriptWhole()
    {
        for (const DemoScript& script : demoScripts()) {
            if (script.fileName == "intro.ovl" || script.fileName == "commands.ovl")
                writeFile("old/" + script.fileName, script.bytes);
        }
        editor->start();
        TForm1& form = *editor->form;
        QCOMPARE(form.FileList->item(0)->text(), QString("commands.ovl"));
        editor->clickScript(2); // intro.ovl, with its original kept in orig/ as it loads
        QVERIFY(form.session().original());

        // Stands in for the presenter and inspects the window at the very moment a message is
        // shown, which a check after the load could not do.
        class Watcher : public MessagePresenter {
        public:
            explicit Watcher(TForm1& form) : form_(form) {}
            void showMessage(const QString& text) override
            {
                boxes.append(text);
                const std::vector<PhraseRow> rows = form_.session().phraseRows();
                QAbstractItemModel& grid = *form_.List->model();
                // Once false, whole stays false, so a later box cannot cover up an earlier bad
                // one. Title and row count are compared first, and the loop stops at the first row
                // that differs from the session.
                whole = whole && form_.windowTitle().startsWith("commands.ovl") && grid.rowCount() == int(rows.size());
                for (int row = 0; whole && row < grid.rowCount(); ++row) {
                    const PhraseRow& phrase = rows[size_t(row)];
                    whole =
                        grid.index(row, PhraseGridModel::Translation).data().toString() == displayEntry(phrase.text) &&
                        grid.index(row, PhraseGridModel::Original).data().toString() ==
                            (phrase.original ? displayEntry(*phrase.original) : QString(QChar(u'\u2014')));
                }
            }
            bool confirm(const QString&) override { return true; }
            SaveChoice askToSave(const QString&) override { return SaveChoice::Cancel; }
            QString chooseFolder(const QString&) override { return {}; }

            QStringList boxes;
            bool whole = true;

        private:
            TForm1& form_;
        };
        auto watcher = std::make_unique<Watcher>(form);
        // The form takes over the presenter, so a reference is kept before the move to read the
        // results afterwards.
        Watcher& watching = *watcher;
        form.setPresenter(std::move(watcher));
        editor->clickScript(0);
        QCOMPARE(watching.boxes, QStringList{"ret"}); // as velmora dump lists it
        QVERIFY(watching.whole);
    }

    // The status bar speaks of the script shown and its last step: a Generate's line
    // gives way to a replace's, another script's Discard to the script selected.
    void theStatusBelongsToTheScriptShown()
    {
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QCOMPARE(form.StatusBar1->currentMessage(), QString("Wrote new/intro.ovl"));
        // Ctrl+H opens the replace form; its preview is run before the replace itself.
        QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
        form.ReplaceForm->FindEdit->setText("Hi");
        form.ReplaceForm->WithEdit->setText("Hello");
        QTest::mouseClick(form.ReplaceForm->PreviewButton, Qt::LeftButton);
        QTest::mouseClick(form.ReplaceForm->ReplaceButton, Qt::LeftButton);
        // Only one phrase of intro.ovl holds "Hi", and this line must displace the one left by
        // Generate.
        QVERIFY(form.StatusBar1->currentMessage().startsWith("Replaced 1 phrase"));

        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QVERIFY(form.StatusBar1->currentMessage().startsWith("Discarded the changes; old/intro.ovl"));
        editor->clickScript(1);
        QCOMPARE(form.workspace().CurrentPath, std::string("old/SCENE01.OVL"));
        // Nothing has been done to the newly selected script yet, so the line about the other
        // script's Discard must be gone.
        QCOMPARE(form.StatusBar1->currentMessage(), QString());
    }

private:
    std::unique_ptr<EditorFixture> editor;
};

} // namespace velmora::testing

// Makes the main() with a QApplication, which widgets need; the moc file is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(velmora::testing::MainFormTest)
#include "main_form_test.moc"
