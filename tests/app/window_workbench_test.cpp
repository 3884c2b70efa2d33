// The translator's workbench in the main window: find and the filters with the keys
// alone, the checks in the dialog, the grid, the filter and the grid's menu, undo and
// redo back to the loaded script, a phrase's original back, and the log beside the grid.

#include <QAbstractItemView>
#include <QAction>
#include <QBrush>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTextBlock>

#include "app/editor_fixture.h"
#include "app/form_style.h"
#include "app/replace_form.h"
#include "session/editor_session.h"
#include "support/demo_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {

namespace {

void typeInto(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class WindowWorkbenchTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        writeFile("old/intro.ovl", demoScript("intro.ovl"));
        editor->start();
        editor->clickScript(0);
    }
    void cleanup() { editor.reset(); }

    void findFilterAndGoToWithTheKeys()
    {
        TForm1& form = *editor->form;
        const auto shownRows = [&] {
            QList<int> rows;
            for (int row = 0; row < form.List->model()->rowCount(); ++row) {
                if (!form.List->isRowHidden(row))
                    rows.append(row);
            }
            return rows;
        };
        form.List->setFocus();
        QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), form.FindText);
        typeInto(form.FindText, QString::fromUtf8("КАЙ")); // in font codes, and in another case
        QCOMPARE(shownRows(), (QList<int>{1, 3}));
        QCOMPARE(form.FindCount->text(), QString("2 of 5"));
        QCOMPARE(form.FindCount->toolTip(), QString("2 of the script's 5 phrases are shown"));
        QTest::keyClick(form.FindText, Qt::Key_Return);
        QCOMPARE(form.List->currentIndex().row(), 1);
        QTest::keyClick(form.FindText, Qt::Key_Return);
        QCOMPARE(form.List->currentIndex().row(), 3);
        QTest::keyClick(form.FindText, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(form.List->currentIndex().row(), 1);

        // Ё = Е: "пришел" finds "пришёл" only when asked.
        form.FindText->clear();
        typeInto(form.FindText, QString::fromUtf8("пришел"));
        QCOMPARE(shownRows(), QList<int>{});
        form.YoAsYe->setChecked(true);
        QCOMPARE(shownRows(), QList<int>{0});
        form.FindText->clear();
        typeInto(form.FindText, QString::fromUtf8("☺"));
        QCOMPARE(shownRows().size(), 5);
        QVERIFY(form.FindCount->text().contains("Windows-1251"));
        QVERIFY(form.FindCount->toolTip().contains("Windows-1251"));
        form.FindText->clear();

        // Untranslated: a committed phrase leaves the filter; the counts stay the script's.
        form.Filter->setCurrentIndex(1);
        editor->openPhrase(0);
        // Two lines ending in "." as the original's do: no check warns of it.
        editor->typeIntoMemo(QString::fromUtf8("Мира: Наконец-то.\nЯ ждала тебя."));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QCOMPARE(shownRows(), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(form.Progress->text(), QString("1 of 5 translated"));
        form.Filter->setCurrentIndex(2); // with problems: none here
        QCOMPARE(shownRows(), QList<int>{});

        // Ctrl+G to a phrase the filter hides: the filter gives way.
        editor->waitUntilTheWindowIsActive();
        QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), form.GoTo);
        QTest::keyClicks(form.GoTo, "4");
        QTest::keyClick(form.GoTo, Qt::Key_Return);
        QCOMPARE(form.List->currentIndex().row(), 4);
        QCOMPARE(shownRows().size(), 5);
        QTest::keyClicks(form.GoTo, "9");
        QTest::keyClick(form.GoTo, Qt::Key_Return);
        QVERIFY(form.StatusBar1->currentMessage().startsWith("No phrase 9"));
    }

    // A translation that fails two checks: the dialog names them under its status line
    // as the translator types, the grid marks the phrase and says each in words, the
    // filter keeps it for either check, and the context menu accepts one at a time.
    void checksInTheDialogTheGridTheFilterAndTheMenu()
    {
        TForm1& form = *editor->form;
        const auto shownRows = [&] {
            QList<int> rows;
            for (int row = 0; row < form.List->model()->rowCount(); ++row) {
                if (!form.List->isRowHidden(row))
                    rows.append(row);
            }
            return rows;
        };
        const auto mark = [&](int role) { return form.List->model()->index(4, PhraseGridModel::Marks).data(role); };
        QCOMPARE(mark(Qt::DisplayRole).toString(), QString());

        editor->openPhrase(4); // "Мира: Не знаю. Лучше не смотреть."
        editor->typeIntoMemo(QString::fromUtf8("Мира: Не знаю, знаю. Лучше не не смотреть"));
        QCOMPARE(form.Form2->Label4->text(), QString("Status: OK"));
        QCOMPARE(form.Form2->CheckStatus->text(), QString("Checks: end-punctuation, doubled-word"));
        QVERIFY(form.Form2->CheckStatus->toolTip().contains(QString::fromUtf8("the word \"не\" twice in a row")));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);

        QCOMPARE(mark(Qt::DisplayRole).toString(), QString::fromUtf8("⚠"));
        QCOMPARE(mark(Qt::ForegroundRole).value<QBrush>().color(), MaroonColour);
        const QString said = mark(Qt::ToolTipRole).toString();
        QVERIFY2(said.contains(QString::fromUtf8("Warning (doubled-word): the word \"не\" twice in a row")),
                 qPrintable(said));
        QVERIFY2(said.contains("Warning (end-punctuation): ends without punctuation where the original ends with"),
                 qPrintable(said));

        QVERIFY(form.FilterCheck->isHidden());
        form.Filter->setCurrentIndex(2); // with problems
        QVERIFY(!form.FilterCheck->isHidden());
        QCOMPARE(shownRows(), QList<int>{4});
        form.FilterCheck->setCurrentText("line-count");
        QCOMPARE(shownRows(), QList<int>{});
        form.FilterCheck->setCurrentText("doubled-word");
        QCOMPARE(shownRows(), QList<int>{4});

        const auto menuFor = [&](int row) {
            emit form.List->customContextMenuRequested(
                form.List->visualRect(form.List->model()->index(row, 0)).center());
            QStringList texts;
            for (QAction* action : form.PhraseMenu->actions())
                texts.append(action->text());
            return texts;
        };
        const auto accept = [&](const QString& check) {
            for (QAction* action : form.PhraseMenu->actions()) {
                if (action->text().startsWith("Accept \"" + check + "\""))
                    action->trigger();
            }
            form.PhraseMenu->hide();
        };
        QCOMPARE(menuFor(4).size(), 2);
        accept("doubled-word");
        QVERIFY(form.StatusBar1->currentMessage().contains("\"doubled-word\" accepted"));
        QCOMPARE(shownRows(), QList<int>{});
        form.FilterCheck->setCurrentIndex(0); // any check
        QCOMPARE(shownRows(), QList<int>{4});
        QCOMPARE(menuFor(4), QStringList{QString("Accept \"end-punctuation\": ") +
                                         "ends without punctuation where the original ends with \".\""});
        accept("end-punctuation");
        QCOMPARE(shownRows(), QList<int>{});
        QCOMPARE(mark(Qt::DisplayRole).toString(), QString());
        QVERIFY(mark(Qt::ToolTipRole).toString().contains(QString::fromUtf8("twice in a row \u2014 accepted")));
        form.Filter->setCurrentIndex(0);
        QVERIFY(form.FilterCheck->isHidden());
        QCOMPARE(menuFor(4), QStringList{"No warning to accept"});
        form.PhraseMenu->hide();
    }

    void undoAndRedoBackToTheLoadedScript()
    {
        TForm1& form = *editor->form;
        const std::vector<std::string> loaded = form.workspace().Entries;
        const auto offsets = form.workspace().PhraseOffsets;
        QVERIFY(!form.UndoAction->isEnabled());
        editor->openPhrase(1);
        editor->typeIntoMemo(QString::fromUtf8("Кай: Да, длинная была дорога, очень длинная."));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        const std::vector<std::string> committed = form.workspace().Entries;
        QCOMPARE(form.UndoAction->text(), QString("&Undo the commit of phrase 1"));
        editor->waitUntilTheWindowIsActive();

        QTest::keyClick(form.List, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.workspace().Entries, loaded);
        QCOMPARE(form.workspace().PhraseOffsets, offsets);
        QVERIFY(editor->saveAndDiscardDisabled());
        QVERIFY(!form.isWindowModified());
        QCOMPARE(form.StatusBar1->currentMessage(), QString("Undid the commit of phrase 1"));
        QVERIFY(form.RedoAction->isEnabled());

        QTest::keyClick(form.List, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form.workspace().Entries, committed);
        QVERIFY(editor->saveAndDiscardEnabled());

        // The original back, as one more step.
        form.List->setCurrentIndex(form.List->model()->index(1, 0));
        form.RevertAction->trigger();
        QCOMPARE(form.List->model()->index(1, PhraseGridModel::State).data().toString(), QString("decoded"));
        QCOMPARE(form.UndoAction->text(), QString("&Undo the revert of phrase 1"));
    }

    void replaceFromTheEditMenuIsOneStep()
    {
        TForm1& form = *editor->form;
        const std::vector<std::string> loaded = form.workspace().Entries;
        QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
        TReplaceForm& replace = *form.ReplaceForm;
        QVERIFY(replace.isVisible());
        typeInto(replace.FindEdit, QString::fromUtf8("кай"));
        typeInto(replace.WithEdit, QString::fromUtf8("Кир"));
        QTest::mouseClick(replace.PreviewButton, Qt::LeftButton);
        QTest::mouseClick(replace.ReplaceButton, Qt::LeftButton);
        QVERIFY(editor->shownText(1).startsWith(QString::fromUtf8("Кир: Прости")));
        QVERIFY(editor->shownText(3).startsWith(QString::fromUtf8("Кир: Постой")));
        QVERIFY(editor->saveAndDiscardEnabled());
        QCOMPARE(form.UndoAction->text(), QString("&Undo the replace in 2 phrases"));

        // While a phrase is open in the dialog, a replace waits.
        editor->openPhrase(0);
        QVERIFY(!replace.isEnabled());
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Escape);
        QVERIFY(replace.isEnabled());

        form.UndoAction->trigger();
        QCOMPARE(form.workspace().Entries, loaded);
        QVERIFY(editor->saveAndDiscardDisabled());
    }

    void theLogFollowsThePhraseAndReadsInLetters()
    {
        TForm1& form = *editor->form;
        for (int row : {3, 1}) {
            form.List->setCurrentIndex(form.List->model()->index(row, 0));
            const std::optional<size_t> line = form.session().logLineOf(row);
            QVERIFY(line);
            QCOMPARE(form.info->textCursor().blockNumber(), int(*line));
            QCOMPARE(form.info->extraSelections().size(), 1);
            QVERIFY(form.info->textCursor().block().text().contains("text = "));
        }
        const QString kai = QString::fromUtf8("Кай: Прости");
        QVERIFY(!form.info->toPlainText().contains(kai));
        form.ReadableLog->setChecked(true);
        QVERIFY(form.info->toPlainText().contains(kai));
        QCOMPARE(form.info->textCursor().blockNumber(), int(*form.session().logLineOf(1)));
        form.Button2Click(); // the script loaded again writes the log anew: it stays in letters
        QVERIFY(form.info->toPlainText().contains(kai));
        form.ReadableLog->setChecked(false);
        QVERIFY(!form.info->toPlainText().contains(kai));
    }

    // A committed phrase's line of the log shows its new text at once, and its old one
    // again when the commit is undone; the rest of the log stays as it was.
    void theLogShowsACommittedPhraseAtOnce()
    {
        TForm1& form = *editor->form;
        const QString loaded = form.info->toPlainText();
        const int line = int(*form.session().logLineOf(2));
        const auto lineShown = [&] { return form.info->document()->findBlockByNumber(line).text(); };
        const QString before = lineShown();
        editor->openPhrase(2);
        editor->typeIntoMemo(QString::fromUtf8("Мира: Тише."));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        QCOMPARE(lineShown(), QString::fromUtf8("\ttext = Мира: Тише."));
        QCOMPARE(form.info->document()->blockCount(), loaded.count(u'\n') + 2); // the line of the turn added
        form.ReadableLog->setChecked(true);
        QCOMPARE(lineShown(), QString::fromUtf8("\ttext = Мира: Тише."));
        form.ReadableLog->setChecked(false);
        editor->waitUntilTheWindowIsActive();
        QTest::keyClick(form.List, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lineShown(), before);
        QVERIFY(form.info->toPlainText().startsWith(loaded));
    }

    // The grid and the script list mark the row the keyboard is on while they have the focus.
    void theKeyboardsRowIsMarked()
    {
        TForm1& form = *editor->form;
        form.activateWindow();
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{form.List, form.FileList}) {
            view->setFocus();
            view->setCurrentIndex(view->model()->index(0, 0));
            const QColor mark = view->palette().color(QPalette::HighlightedText); // on the selected row
            const auto marked = [&] {
                const QImage shown = view->viewport()->grab().toImage();
                const int top = view->visualRect(view->currentIndex()).top();
                int pixels = 0;
                for (int x = 0; x < shown.width(); ++x)
                    pixels += shown.pixelColor(x, top) == mark;
                return pixels;
            };
            QVERIFY2(marked() > 10, view->objectName().toLatin1());
            form.FindText->setFocus();
            QCOMPARE(marked(), 0);
        }
    }

    // Tab into the grid leaves the first row current but not selected: Ctrl+Home and
    // Enter open it all the same.
    void enterOpensTheCurrentRowSelectedOrNot()
    {
        TForm1& form = *editor->form;
        form.activateWindow();
        form.FileList->setFocus();
        QTest::keyClick(form.FileList, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.List);
        QTest::keyClick(form.List, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(form.List->currentIndex().row(), 0);
        QTest::keyClick(form.List, Qt::Key_Return);
        QVERIFY(form.Form2->isVisible());
        QCOMPARE(form.session().openPhraseIndex(), 0);
    }

    // From the find box: Enter goes to the match, Down into the grid, Enter opens it.
    void aFoundPhraseOpensFromTheFindBox()
    {
        TForm1& form = *editor->form;
        form.activateWindow();
        QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
        typeInto(form.FindText, QString::fromUtf8("постой"));
        QTest::keyClick(form.FindText, Qt::Key_Return);
        QTest::keyClick(form.FindText, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.List);
        QTest::keyClick(form.List, Qt::Key_Return);
        QVERIFY(form.Form2->isVisible());
        QCOMPARE(form.session().openPhraseIndex(), 3);
    }

    // A search cleared leaves the phrase found selected and in view, in a long script.
    void clearingASearchKeepsThePhraseInView()
    {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += (i == 0 ? "" : "\x01") + (i == 250 ? std::string("needle") : "phrase " + std::to_string(i));
        writeFile("old/long.ovl", ScriptBuilder().text(text).build());
        editor->start();
        editor->clickScript(1);
        TForm1& form = *editor->form;
        typeInto(form.FindText, "needle");
        QTest::keyClick(form.FindText, Qt::Key_Return);
        QCOMPARE(form.List->currentIndex().row(), 250);
        form.FindText->selectAll();
        QTest::keyClick(form.FindText, Qt::Key_Backspace);
        QCOMPARE(form.FindText->text(), QString());
        QCOMPARE(form.List->currentIndex().row(), 250);
        QCOMPARE(form.List->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(form.List->selectionModel()->selectedRows().front().row(), 250);
        const QRect row = form.List->visualRect(form.List->currentIndex());
        QVERIFY(form.List->viewport()->rect().contains(row));
    }

    // The count beside the find box moves nothing as it changes.
    void theFindCountMovesNothing()
    {
        TForm1& form = *editor->form;
        const auto places = [&] {
            return QList<QRect>{form.FindText->geometry(), form.YoAsYe->geometry(), form.Filter->geometry(),
                                form.GoTo->geometry()};
        };
        QCoreApplication::processEvents();
        const QList<QRect> before = places();
        for (const QString& typed : {QString::fromUtf8("кай"), QString::fromUtf8("☺"), QString("a")}) {
            form.FindText->clear();
            typeInto(form.FindText, typed);
            QCoreApplication::processEvents(); // the layout follows a label's new size once the events run
            QVERIFY(!form.FindCount->text().isEmpty());
            QCOMPARE(places(), before);
            QVERIFY(form.FindCount->width() >= form.FindCount->sizeHint().width());
        }
    }

private:
    std::unique_ptr<EditorFixture> editor;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::WindowWorkbenchTest)
#include "window_workbench_test.moc"
