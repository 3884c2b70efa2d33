// The editor pane under the grid and find across the game, through the real widgets
// and the translator's keys: the pane follows the grid's row, commits through the one
// change, keeps the row on a text the rule refuses, gives the memo back on Esc and is
// read only while the dialog is open; a search of all scripts lists the game's phrases
// and selects the one chosen, asking about unsaved changes first.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>

#include "app/editor_fixture.h"
#include "app/phrase_editor.h"
#include "app/suggestion_list.h"
#include "project/script_index.h"
#include "session/editor_session.h"
#include "support/script_builder.h"

namespace velmora::testing {

class WindowPaneTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        const std::vector<uint8_t> a = ScriptBuilder()
                                           .text("first one\x01"
                                                 "second one\x01"
                                                 "third one")
                                           .menu({{{1, "Yes"}, {2, "No"}}})
                                           .build();
        writeFile("old/a.ovl", a);
        QDir().mkpath("orig");
        writeFile("orig/a.ovl", a);
        writeFile("old/b.ovl", ScriptBuilder().text("a lamp\x01the second lamp").build());
        // Three phrases in the game's font codes, held against their original.
        const std::vector<uint8_t> c = ScriptBuilder().text("\xA9\xC6\x01\xA9\xC6\x01\xA9\xC6").build();
        writeFile("old/c.ovl", c);
        writeFile("orig/c.ovl", c);
        editor->start();
        editor->clickScript(0);
        pane = editor->form->EditorPane;
    }

    void cleanup() { editor.reset(); }

    // The pane shows the grid's row: where it is, its kind and its text; the grid
    // shows each phrase's kind too.
    void thePaneShowsTheSelectedPhrase()
    {
        TForm1& form = *editor->form;
        QCOMPARE(pane->phraseIndex(), -1);
        QVERIFY(pane->Memo1->isReadOnly());
        const int second = rowOf("second one");
        editor->clickPhrase(second);
        QCOMPARE(pane->phraseIndex(), second);
        QCOMPARE(pane->Caption->text(),
                 QString("a.ovl, phrase %1: dialogue phrase: 3 lines of at most 65 characters").arg(second));
        QCOMPARE(pane->Memo1->toPlainText(), QString("second one\n"));
        QCOMPARE(pane->Original->toPlainText(), QString("second one"));
        QCOMPARE(pane->Label4->text(), QString("Status: OK"));
        QVERIFY(!pane->Memo1->isReadOnly());
        // The suggestions come once the selection rests and the game's translations are read.
        QTRY_COMPARE(pane->Suggestions->Caption->text(), QString("No suggestions from the game's translations."));
        const int menuItem = rowOf("No");
        editor->clickPhrase(menuItem);
        QCOMPARE(pane->Caption->text(),
                 QString("a.ovl, phrase %1: menu item: 1 line of at most 65 characters").arg(menuItem));
        const auto kind = [&](int row) { return form.List->model()->index(row, PhraseGridModel::Kind).data(); };
        QCOMPARE(kind(second).toString(), QString("dialogue"));
        QCOMPARE(kind(menuItem).toString(), QString("menu item"));
        QCOMPARE(form.List->model()->index(menuItem, PhraseGridModel::Kind).data(Qt::ToolTipRole).toString(),
                 QString("menu item: 1 line of at most 65 characters"));
    }

    // F2 goes into the memo, Ctrl+Enter commits through the one change and stays,
    // Ctrl+Down and Ctrl+Up commit and move on, and Esc gives the text back and goes
    // to the grid.
    void theKeysOfThePane()
    {
        TForm1& form = *editor->form;
        const int first = rowOf("first one");
        editor->clickPhrase(first);
        QTest::keyClick(form.List, Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), pane->Memo1);
        typeIntoPane("one");
        QTest::keyClick(pane->Memo1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(editor->shownText(first), QString("one"));
        QCOMPARE(form.session().undoDescription(), "the commit of phrase " + std::to_string(first));
        QVERIFY(editor->saveAndDiscardEnabled());
        QCOMPARE(pane->phraseIndex(), first);
        QVERIFY(!pane->textChanged());

        typeIntoPane("uno");
        QTest::keyClick(pane->Memo1, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(editor->shownText(first), QString("uno"));
        QCOMPARE(form.List->currentIndex().row(), first + 1);
        QCOMPARE(pane->phraseIndex(), first + 1);
        QCOMPARE(QApplication::focusWidget(), pane->Memo1);

        typeIntoPane("dos");
        QTest::keyClick(pane->Memo1, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(editor->shownText(first + 1), QString("dos"));
        QCOMPARE(form.List->currentIndex().row(), first);

        typeIntoPane("never kept");
        QTest::keyClick(pane->Memo1, Qt::Key_Escape);
        QCOMPARE(pane->Memo1->toPlainText(), QString("uno\n"));
        QCOMPARE(editor->shownText(first), QString("uno"));
        QCOMPARE(QApplication::focusWidget(), form.List);

        // Past the last phrase nothing moves, and the status bar says so.
        const int last = form.List->model()->rowCount() - 1;
        editor->clickPhrase(last);
        QTest::keyClick(form.List, Qt::Key_F2);
        QTest::keyClick(pane->Memo1, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(form.List->currentIndex().row(), last);
        QCOMPARE(form.StatusBar1->currentMessage(), QString("Phrase %1 is the last one.").arg(last));
    }

    // Ctrl+Shift+Down: the next phrase that is not translated yet, past the ones that are.
    void ctrlShiftDownGoesToTheNextPhraseNotTranslated()
    {
        TForm1& form = *editor->form;
        editor->clickScript(2);
        editor->clickPhrase(1);
        QTest::keyClick(form.List, Qt::Key_F2);
        typeIntoPane("two");
        QTest::keyClick(pane->Memo1, Qt::Key_Return, Qt::ControlModifier);
        editor->clickPhrase(0);
        QTest::keyClick(form.List, Qt::Key_F2);
        typeIntoPane("one");
        QTest::keyClick(pane->Memo1, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor->shownText(0), QString("one"));
        QVERIFY2(form.List->currentIndex().row() == 2, qPrintable(form.StatusBar1->currentMessage()));
        QCOMPARE(pane->phraseIndex(), 2);
    }

    // A text typed and not committed is committed when the row moves; one the rule
    // refuses keeps the row, the text and the reason.
    void typingIsCommittedWhenTheRowMoves()
    {
        TForm1& form = *editor->form;
        const int first = rowOf("first one");
        const int third = rowOf("third one");
        editor->clickPhrase(first);
        QTest::keyClick(form.List, Qt::Key_F2);
        typeIntoPane("moved on");
        editor->clickPhrase(third);
        QCOMPARE(editor->shownText(first), QString("moved on"));
        QCOMPARE(pane->phraseIndex(), third);

        QTest::keyClick(form.List, Qt::Key_F2);
        typeIntoPane(QString(66, u'w'));
        editor->clickPhrase(first);
        QTRY_COMPARE(form.List->currentIndex().row(), third);
        QCOMPARE(pane->phraseIndex(), third);
        QCOMPARE(pane->Memo1->toPlainText(), QString(66, u'w'));
        QCOMPARE(editor->shownText(third), QString("third one"));
        QVERIFY2(form.StatusBar1->currentMessage().startsWith(
                     QString("Phrase %1 not committed: Status: Line's length too big").arg(third)),
                 qPrintable(form.StatusBar1->currentMessage()));
        QCOMPARE(form.List->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(form.List->selectionModel()->selectedRows().front().row(), third);

        // Another script: the same, before the question of unsaved changes.
        editor->clickScript(1);
        QCOMPARE(form.session().loadedScriptName(), std::string("a.ovl"));
        QTRY_COMPARE(form.FileList->currentRow(), 0);
    }

    // Another folder: the text typed is committed to its own script first, and the
    // question on unsaved changes comes as for any change.
    void typingIsCommittedBeforeAnotherFolderOpens()
    {
        TForm1& form = *editor->form;
        const int first = rowOf("first one");
        editor->clickPhrase(first);
        QTest::keyClick(form.List, Qt::Key_F2);
        typeIntoPane("kept here");
        const QString other = editor->folder.path() + "/other";
        QDir().mkpath(other + "/old");
        editor->saveChoice = SaveChoice::Cancel;
        form.openFolder(other);
        QCOMPARE(editor->questions.size(), 1);
        QCOMPARE(form.session().loadedScriptName(), std::string("a.ovl"));
        QCOMPARE(editor->shownText(first), QString("kept here"));
        QCOMPARE(pane->phraseIndex(), first);
        QVERIFY(!pane->textChanged());
    }

    // While the dialog is open the pane only shows; closed, the pane edits again.
    void thePaneIsReadOnlyWhileTheDialogIsOpen()
    {
        TForm1& form = *editor->form;
        const int second = rowOf("second one");
        editor->clickPhrase(second);
        QTest::keyClick(form.List, Qt::Key_Return);
        QVERIFY(form.Form2->isVisible());
        QVERIFY(pane->Memo1->isReadOnly());
        editor->typeIntoMemo("from the dialog");
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!form.Form2->isVisible());
        QCOMPARE(pane->phraseIndex(), second);
        QCOMPARE(pane->Memo1->toPlainText(), QString("from the dialog\n"));
        QVERIFY(!pane->Memo1->isReadOnly());
    }

    // All scripts: the game's phrases from the index, the script shown as it stands;
    // choosing one of another script asks about the unsaved changes, then selects it.
    void findAcrossTheGame()
    {
        TForm1& form = *editor->form;
        QVERIFY(refreshWholeIndex().outcome.done());
        const int first = rowOf("first one");
        editor->clickPhrase(first);
        QTest::keyClick(form.List, Qt::Key_F2);
        typeIntoPane("my lamp");
        QTest::keyClick(pane->Memo1, Qt::Key_Return, Qt::ControlModifier);

        form.FindScope->setCurrentIndex(1);
        form.FindText->setText("LAMP");
        QTRY_COMPARE(form.GameFinds->rowCount(), 3);
        QVERIFY(form.GameFinds->isVisible());
        const auto cell = [&](int row, int column) { return form.GameFinds->item(row, column)->text(); };
        QCOMPARE(cell(0, 0), QString("a.ovl"));
        QCOMPARE(cell(0, 1), QString::number(first));
        QCOMPARE(cell(0, 2), QString("my lamp"));
        QCOMPARE(cell(2, 0), QString("b.ovl"));
        QCOMPARE(cell(2, 1), QString("1"));
        QCOMPARE(cell(2, 2), QString("the second lamp"));

        const auto choose = [&](int row) {
            QTest::mouseClick(form.GameFinds->viewport(), Qt::LeftButton, {},
                              form.GameFinds->visualItemRect(form.GameFinds->item(row, 2)).center());
            QCoreApplication::processEvents();
        };
        editor->saveChoice = SaveChoice::Cancel;
        choose(2);
        QCOMPARE(editor->questions.size(), 1);
        QCOMPARE(form.session().loadedScriptName(), std::string("a.ovl"));
        editor->saveChoice = SaveChoice::Discard;
        choose(2);
        QCOMPARE(form.session().loadedScriptName(), std::string("b.ovl"));
        QCOMPARE(form.List->currentIndex().row(), 1);
        QCOMPARE(pane->phraseIndex(), 1);
        QCOMPARE(pane->Caption->text(), QString("b.ovl, phrase 1: dialogue phrase: 3 lines of at most 65 characters"));

        form.FindScope->setCurrentIndex(0);
        QVERIFY(!form.GameFinds->isVisible());
    }

    // View > Editor Pane hides the pane, and it stays hidden for the next run; shown
    // again, it shows the phrase selected meanwhile.
    void thePaneHiddenAndShownAgain()
    {
        TForm1& form = *editor->form;
        form.PaneAction->setChecked(false);
        QVERIFY(!form.PanePanel->isVisible());
        QCOMPARE(QSettings().value("MainWindow/editorPane").toBool(), false);
        const int second = rowOf("second one");
        editor->clickPhrase(second);
        QCOMPARE(pane->phraseIndex(), -1);
        form.PaneAction->setChecked(true);
        QVERIFY(form.PanePanel->isVisible());
        QCOMPARE(pane->phraseIndex(), second);
        QCOMPARE(pane->Memo1->toPlainText(), QString("second one\n"));
    }

private:
    // The grid's row that shows `text`.
    int rowOf(const QString& text) const
    {
        for (int row = 0; row < editor->form->List->model()->rowCount(); ++row) {
            if (editor->shownText(row) == text)
                return row;
        }
        return -1;
    }

    void typeIntoPane(const QString& text)
    {
        PhraseMemo* memo = pane->Memo1;
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClicks(memo, text);
    }

    std::unique_ptr<EditorFixture> editor;
    PhraseEditor* pane = nullptr;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::WindowPaneTest)
#include "window_pane_test.moc"
