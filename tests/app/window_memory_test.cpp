// The game's memory in the editor's windows: the Edit Phrase dialog lists what the
// game's translations suggest, its Ctrl+number puts one into the memo as typing does,
// the open script's unsaved commits among them; Edit > Fill Identical Originals as one
// step to undo, saying what it left; the filters of inconsistent and reused phrases.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include "app/editor_fixture.h"
#include "app/memory_loader.h"
#include "app/phrase_editor.h"
#include "app/suggestion_list.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {

namespace {

// River and Brook differ in one word, рекой against речкой, so one is a near match of the other
// and never an exact one.
const char* const River = "Кай: Постой! Что это за свет над рекой?";
const char* const Brook = "Кай: Постой! Что это за свет над речкой?";

} // namespace

// Each test writes its scripts first, then calls start(), which reads them into the game's memory
// and selects one; after that it drives the real widgets with keys and clicks. Scripts written
// after start() would not be in the memory it waited for.
class WindowMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, so no test sees another's
    // window or commits.
    void init() { editor = std::make_unique<EditorFixture>(); }
    void cleanup() { editor.reset(); }

    void theDialogListsTheSuggestionsAndCtrlNumberTypesOne()
    {
        // Row 1, b.ovl, is opened with nothing translated, so both suggestions must come from
        // elsewhere: the exact one from a.ovl, the near one from the TMX file.
        writeGameScript("a.ovl", {{River, "Kai: Wait!"}});
        writeGameScript("b.ovl", {{River}, {Brook}});
        QDir().mkdir("tm");
        writeFile("tm/team.tmx", bytesOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tmx version=\"1.4\"><header "
                                         "srclang=\"ru-x-game\"/><body><tu><tuv xml:lang=\"ru-x-game\"><seg>" +
                                         std::string(Brook) +
                                         "</seg></tuv><tuv xml:lang=\"ru\"><seg>Кай: «Ручей»!</seg></tuv></tu>"
                                         "</body></tmx>"));
        TForm1& form = start(1);

        editor->openPhrase(0);
        SuggestionList& list = *form.Form2->Suggestions;
        // Suggestions arrive after the dialog opens, hence the waiting compare; the plain checks
        // below rely on it having passed.
        QTRY_COMPARE(list.Caption->text(), QString("Suggestions (Ctrl+1 to Ctrl+2 put one into the text):"));
        QVERIFY(list.Rows[2]->text().isEmpty());
        QCOMPARE(list.Rows[0]->text(),
                 QString("<b>Ctrl+1</b>&nbsp;&nbsp;100&nbsp;exact&nbsp;&nbsp;a.ovl:0&nbsp;&nbsp;") +
                     QString::fromUtf8(River) + " &rarr; Kai: Wait!");
        // The word that differs from the opened phrase is the one marked: речкой, where River has
        // рекой.
        QVERIFY2(
            list.Rows[1]->text().contains(QString::fromUtf8("86&nbsp;&nbsp;tm/team.tmx&nbsp;&nbsp;Кай: Постой! Что "
                                                            "это за свет над <u><b>речкой</b></u>?")),
            qPrintable(list.Rows[1]->text()));

        // As typed: the font has no «», which take their plain forms, and the status says so.
        PhraseMemo* memo = form.Form2->Memo1;
        // A suggestion replaces the whole memo: after Ctrl+2 and then Ctrl+1 only "Kai: Wait!" is
        // left.
        QTest::keyClick(memo, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QString::fromUtf8("Кай: \"Ручей\"!\n"));
        QVERIFY2(form.Form2->Label4->text().contains("OK;"), qPrintable(form.Form2->Label4->text()));
        QTest::keyClick(memo, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QString("Kai: Wait!\n"));
        QTest::keyClick(memo, Qt::Key_5, Qt::ControlModifier); // no fifth suggestion: nothing changes
        QCOMPARE(memo->toPlainText(), QString("Kai: Wait!\n"));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QCOMPARE(editor->shownText(0), QString("Kai: Wait!"));
    }

    // The pane lists them too, once the selection rests; Ctrl+1 types one there.
    void thePaneListsTheSuggestionsAndCtrlNumberTypesOne()
    {
        writeGameScript("a.ovl", {{River, "Kai: Wait!"}});
        // Brook is here too but untranslated, so it has nothing to offer and the caption is in the
        // singular.
        writeGameScript("b.ovl", {{River}, {Brook}});
        TForm1& form = start(1);

        editor->clickPhrase(0);
        SuggestionList& list = *form.EditorPane->Suggestions;
        QTRY_COMPARE(list.Caption->text(), QString("A suggestion (Ctrl+1 puts it into the text):"));
        QTest::keyClick(form.List, Qt::Key_F2);
        QTest::keyClick(form.EditorPane->Memo1, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(form.EditorPane->Memo1->toPlainText(), QString("Kai: Wait!\n"));
        QTest::keyClick(form.EditorPane->Memo1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(editor->shownText(0), QString("Kai: Wait!"));
    }

    void theOpenScriptsUnsavedCommitIsSuggestedFirst()
    {
        writeGameScript("a.ovl", {{River, "Kai: Wait!"}});
        // The same original twice, so a commit to phrase 0 is an exact match for phrase 1.
        writeGameScript("b.ovl", {{River}, {River}});
        TForm1& form = start(1);

        editor->openPhrase(0);
        editor->typeIntoMemo("Kai: Mine!");
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QVERIFY(editor->saveAndDiscardEnabled()); // not saved
        editor->openPhrase(1);
        SuggestionList& list = *form.Form2->Suggestions;
        // Waits for the second row, since the order of the two can be checked only when both are
        // listed.
        QTRY_VERIFY(!list.Rows[1]->text().isEmpty());
        QVERIFY2(list.Rows[0]->text().contains("b.ovl:0") && list.Rows[0]->text().endsWith("Kai: Mine!"),
                 qPrintable(list.Rows[0]->text()));
        QVERIFY2(list.Rows[1]->text().endsWith("Kai: Wait!"), qPrintable(list.Rows[1]->text()));
        QTest::mouseClick(form.Form2->Button2, Qt::LeftButton);
    }

    void aFillIsOneStepAndSaysWhatItLeft()
    {
        // "Кай: Да." has one translation in the game and can be filled; River has two, in a.ovl
        // and c.ovl, so its phrase in b.ovl is left alone. The untranslated "Кай: Да." of c.ovl is
        // only counted, because the fill changes the open script alone.
        writeGameScript("a.ovl", {{"Кай: Да.", "Kai: Yes."}, {River, "Kai: Wait!"}});
        writeGameScript("b.ovl", {{"Кай: Да."}, {River}});
        writeGameScript("c.ovl", {{River, "Kai: Hold on!"}, {"Кай: Да."}});
        TForm1& form = start(1);

        form.FillAction->trigger();
        QCOMPARE(editor->shownText(0), QString("Kai: Yes."));
        QCOMPARE(editor->shownText(1), QString::fromUtf8(River));
        QCOMPARE(form.StatusBar1->currentMessage(),
                 QString("Filled 1 phrase (one step to undo); 1 phrase not filled, as the log says; 1 phrase of "
                         "other scripts could take theirs (velmora fill)."));
        QVERIFY2(form.info->toPlainText().contains(
                     QString::fromUtf8("Not filled: phrase 1, its original translated in 2 ways: \"Kai: Hold on!\" "
                                       "(1 phrase), \"Kai: Wait!\" (1 phrase)")),
                 qPrintable(form.info->toPlainText()));
        QCOMPARE(form.UndoAction->text(), QString("&Undo the fill of 1 phrase"));
        form.UndoAction->trigger();
        QCOMPARE(editor->shownText(0), QString::fromUtf8("Кай: Да."));
        // Undoing the fill returns the script to its saved state, with nothing left to save or
        // discard.
        QVERIFY(editor->saveAndDiscardDisabled());
    }

    void theFiltersKeepThePhrasesOfAConsistencyGroup()
    {
        // Groups span scripts. River is "Kai: Wait!" in a.ovl and "Kai: Hold on!" here, which
        // makes row 0 inconsistent; "Kai: Wait!" also translates "Кай: Да.", which makes row 1
        // reused. Row 2 is untranslated and in neither group.
        writeGameScript("a.ovl", {{River, "Kai: Wait!"}});
        writeGameScript("b.ovl", {{River, "Kai: Hold on!"}, {"Кай: Да.", "Kai: Wait!"}, {"Мира: Нет."}});
        TForm1& form = start(1);

        // A filter hides rows in the view and leaves them in the model, so the view is asked about
        // each row.
        const auto shownRows = [&] {
            QList<int> rows;
            for (int row = 0; row < form.List->model()->rowCount(); ++row) {
                if (!form.List->isRowHidden(row))
                    rows.append(row);
            }
            return rows;
        };
        form.Filter->setCurrentText("Inconsistent");
        QCOMPARE(shownRows(), QList<int>({0}));
        form.Filter->setCurrentText("Reused");
        QCOMPARE(shownRows(), QList<int>({1}));
    }

private:
    // The editor on the scripts written, the memory read, and script `row` selected.
    TForm1& start(int row)
    {
        editor->start();
        TForm1& form = *editor->form;
        MemoryLoader* loader = form.findChild<MemoryLoader*>();
        // QTRY_VERIFY returns without a value when it fails, which a function returning a
        // reference cannot do; the lambda takes that return. The failure is still recorded, but
        // start() goes on.
        [&] { QTRY_VERIFY(loader && loader->memory()); }();
        editor->clickScript(row);
        return form;
    }

    // Owns the window, so the form that start() returns is valid only until cleanup().
    std::unique_ptr<EditorFixture> editor;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::WindowMemoryTest)
#include "window_memory_test.moc"
