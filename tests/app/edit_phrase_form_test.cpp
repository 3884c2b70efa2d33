// The Edit Phrase dialog through its real widgets: its verdict as the translator
// types and as it opens, the original over the memo, the lengths beside their lines,
// the column mark, the dialog's keys, Esc and Cancel from every control, the window
// manager's close, its size kept, and every byte of a phrase coming back from the
// dialog as it went in.

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <map>

#include "app/display_text.h"
#include "app/editor_fixture.h"
#include "app/form_style.h"
#include "app/line_length_column.h"
#include "app/message_presenter.h"
#include "session/editor_session.h"
#include "format/game_text.h"
#include "session/phrase_check.h"
#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "support/commit_cases.h"
#include "support/demo_scripts.h"
#include "support/original_scripts.h"
#include "workspace/script_letters.h"
#include "support/new_text_cases.h"
#include "support/script_builder.h"

namespace velmora::testing {

namespace {

const QString Sep(QChar(u'\n'));

QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// The lengths beside the memo's lines in view, top to bottom, and their colours.
QStringList lengthsShown(const TForm2& form)
{
    QStringList texts;
    for (const LineLengthColumn::LengthMark& mark : form.LineLengths->marks())
        texts.append(mark.text);
    return texts;
}

QColor lengthColour(const TForm2& form, int line)
{
    for (const LineLengthColumn::LengthMark& mark : form.LineLengths->marks()) {
        if (mark.line == line)
            return mark.colour;
    }
    return {};
}

} // namespace

class EditPhraseFormTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        const std::string longLine(66, 'w');
        writeFile("old/a.ovl", ScriptBuilder()
                                   .text("abc\nde\x01" + longLine +
                                         "\x01"
                                         "a\nb\nc\nd\x01"
                                         "\nA\x98\xA0z")
                                   .build());
        editor->start();
        editor->clickScript(0);
        form = editor->form->Form2;
    }

    void cleanup() { editor.reset(); }

    void theDialogHasNoTitleBarButtonsAndAMemoWideEnough()
    {
        editor->openPhrase(0);
        QCOMPARE(form->windowTitle(), QString("Edit Phrase"));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        const int line = form->Memo1->fontMetrics().horizontalAdvance(QString(66, u'W'));
        QVERIFY(form->Memo1->viewport()->width() - 2 * form->Memo1->document()->documentMargin() >= line);
        QVERIFY(form->Memo1->font().fixedPitch());
    }

    void theVerdictAsTheTranslatorTypes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("lengths");
        QTest::addColumn<bool>("circle");

        const QString w65(65, u'w');
        const QString w66(66, u'w');
        QTest::newRow("65 characters") << w65 << "Status: OK" << QStringList{"65"} << false;
        QTest::newRow("66 characters") << w66 << "Status: Line's length too big! " << QStringList{"66"} << false;
        QTest::newRow("three lines") << "a" + Sep + w65 + Sep + "c"
                                     << "Status: OK" << QStringList{"1", "65", "1"} << false;
        QTest::newRow("Enter at the end of line three")
            << "a" + Sep + "b" + Sep + "c" + Sep << "Status: OK" << QStringList{"1", "1", "1"} << false;
        QTest::newRow("four lines") << "a" + Sep + "b" + Sep + "c" + Sep + "d"
                                    << "Status:  4-th string will be lost." << QStringList{"1", "1", "1"} << true;
        QTest::newRow("a long fourth line is not measured")
            << "a" + Sep + "b" + Sep + "c" + Sep + w66 << "Status:  4-th string will be lost."
            << QStringList{"1", "1", "1"} << true;
        QTest::newRow("both") << w66 + Sep + "b" + Sep + "c" + Sep + "d"
                              << "Status: Line's length too big!  4-th string will be lost."
                              << QStringList{"66", "1", "1"} << true;
        // What the commit rule refuses in the lines alone holds OK back as it is typed.
        QTest::newRow("spaces only") << " " + Sep + "  "
                                     << "Status: A phrase of spaces only shows nothing." << QStringList{"1", "2"}
                                     << false;
        QTest::newRow("an empty line between two")
            << "1" + Sep + Sep + "1"
            << "Status: Line 2 is empty: the game would read the text as ended there." << QStringList{"1", "0", "1"}
            << false;
        QTest::newRow("nothing") << ""
                                 << "Status: The text is empty: the phrase would vanish from the script."
                                 << QStringList{} << false;
    }

    void theVerdictAsTheTranslatorTypes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, status);
        QFETCH(QStringList, lengths);
        QFETCH(bool, circle);

        editor->openPhrase(0);
        editor->typeIntoMemo(typed);
        const bool ok = status == "Status: OK";
        QCOMPARE(form->Label4->text(), status);
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, ok ? BlueColour : RedColour));
        QCOMPARE(lengthsShown(*form), lengths);
        if (!lengths.isEmpty())
            QCOMPARE(lengthColour(*form, 0), shownOn(form->LineLengths, lengths[0] == "66" ? RedColour : BlueColour));
        if (lengths.size() > 1)
            QCOMPARE(lengthColour(*form, 1), shownOn(form->LineLengths, BlueColour));
        QCOMPARE(form->Shape1->isVisible(), circle);
        QCOMPARE(form->Button1->isEnabled(), ok);
    }

    // The checks against the original ("abc" + line break + "de") stand under the status
    // line and never take its place.
    void theChecksUnderTheStatusLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("checks");
        QTest::newRow("the original") << "abc" + Sep + "de"
                                      << "Status: OK"
                                      << "";
        QTest::newRow("a space at the end") << "abc" + Sep + "de "
                                            << "Status: OK"
                                            << "Checks: trailing-space";
        QTest::newRow("one line over the limit") << QString(66, u'w') << "Status: Line's length too big! "
                                                 << "Checks: line-count";
        QTest::newRow("a mark replaced") << QString::fromUtf8("«abc»") + Sep + "de"
                                         << QString::fromUtf8("Status: OK; « replaced by \"; » replaced by \"") << "";
    }

    void theChecksUnderTheStatusLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, status);
        QFETCH(QString, checks);
        editor->openPhrase(0);
        editor->typeIntoMemo(typed);
        QCOMPARE(form->Label4->text(), status);
        QCOMPARE(form->CheckStatus->text(), checks);
        QCOMPARE(form->CheckStatus->toolTip().isEmpty(), checks.isEmpty());
    }

    void openingShowsTheVerdictOnTheLoadedText_data()
    {
        QTest::addColumn<int>("phrase");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("memo");
        QTest::newRow("two lines") << 0 << "Status: OK"
                                   << "abc\nde\n";
        QTest::newRow("a line of 66") << 1 << "Status: Line's length too big! " << QString(66, u'w') + "\n";
        QTest::newRow("four lines") << 2 << "Status:  4-th string will be lost."
                                    << "a\nb\nc\nd\n";
    }

    void openingShowsTheVerdictOnTheLoadedText()
    {
        QFETCH(int, phrase);
        QFETCH(QString, status);
        QFETCH(QString, memo);

        // The dialog keeps its state between openings: open a good phrase first.
        editor->openPhrase(0);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        editor->openPhrase(phrase);

        QCOMPARE(form->Memo1->toPlainText(), memo);
        QCOMPARE(form->Label4->text(), status);
        const bool ok = status == "Status: OK";
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, ok ? BlueColour : RedColour));
        QCOMPARE(form->Button1->isEnabled(), ok);
        QCOMPARE(form->Shape1->isVisible(), phrase == 2);
        QCOMPARE(lengthColour(*form, 0), shownOn(form->LineLengths, phrase == 1 ? RedColour : BlueColour));
    }

    void escapeAndCancelLeaveThePhraseAsItWas_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Esc in the memo") << "Memo1";
        QTest::newRow("Esc on OK") << "Button1";
        QTest::newRow("Esc on Cancel") << "Button2";
        QTest::newRow("Cancel") << "click Button2";
        QTest::newRow("the window manager's close") << "close";
    }

    void escapeAndCancelLeaveThePhraseAsItWas()
    {
        QFETCH(QString, control);
        const std::vector<std::string> entries = editor->form->workspace().Entries;
        editor->openPhrase(0);
        editor->typeIntoMemo("changed");
        QVERIFY(form->isVisible());

        if (control == "close")
            form->close();
        else if (control == "click Button2")
            QTest::mouseClick(form->Button2, Qt::LeftButton);
        else
            QTest::keyClick(form->findChild<QWidget*>(control), Qt::Key_Escape);

        QVERIFY(!form->isVisible());
        QVERIFY(editor->form->isEnabled());
        QCOMPARE(editor->form->workspace().Entries, entries);
        QVERIFY(editor->saveAndDiscardDisabled());
    }

    void nothingOpensWithoutASelectedEntry()
    {
        QAbstractItemView* list = editor->form->List;
        QVERIFY(list->selectionModel()->selectedRows().isEmpty());
        QTest::keyClick(list, Qt::Key_Return);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
        QVERIFY(!form->isVisible());
        QVERIFY(editor->form->isEnabled());
        QCOMPARE(editor->form->session().openPhraseIndex(), -1);

        editor->clickPhrase(1);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(form->isVisible());
        QCOMPARE(editor->form->session().openPhraseIndex(), 1);
    }

    void okOnAnUntouchedPhraseGivesBackItsBytes_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A small letter makes it Windows-1251: 0xA0 alone would be the font's ы.
        QTest::newRow("as loaded: a first 0x0A, 0x98, a no-break space") << QByteArray("\nA\x98\xA0z\xE0");
        QTest::newRow("control bytes") << QByteArray("\x02\x03\x1B\x1F\x09\x0D"
                                                     "end",
                                                     9);
        QTest::newRow("a zero byte") << QByteArray("a\0b", 3);
        QTest::newRow("an empty line between") << QByteArray("a\x7F\x7F"
                                                             "b");
        QTest::newRow("letters and marks") << QByteArray("\xC0\xFF\xA8\xB8\x88\xB9\xAD");
    }

    void okOnAnUntouchedPhraseGivesBackItsBytes()
    {
        QFETCH(QByteArray, text);
        Workspace& ws = editor->form->workspace();
        const std::string entry = "[~~~]" + text.toStdString();
        ws.Entries[3] = entry;

        editor->openPhrase(3);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(ws.Entries[3], entry);
    }

    void charactersWithNoByteAreKeptOut()
    {
        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("a中b"));
        QCOMPARE(form->Memo1->toPlainText(), QString("ab"));

        // A tab is a space; the euro sign has no letter in the game's font.
        QApplication::clipboard()->setText(QString::fromUtf8("x\t€中y\r\nz"));
        form->Memo1->paste();
        QCOMPARE(form->Memo1->toPlainText(), QString::fromUtf8("abx y\nz"));
        // What the paste kept out, in the order met.
        QCOMPARE(form->Label4->text(),
                 QString::fromUtf8("Status: €, 中 kept out: the game's font has no such character"));
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, RedColour));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(editor->form->workspace().Entries[0], std::string("[005]abx y") + LineSeparator + "z");
    }

    // OK runs the commit rule: a refusal keeps the dialog open with the rule's reason
    // in red and OK enabled; what it takes closes the dialog.
    void okCommitsOnlyWhatTheCommitRuleTakes()
    {
        for (const CommitCase& c : commitCases()) {
            // The window opens only phrases that are there, and its memo shows 0x7F
            // only as a line break.
            const auto holdsSeparator = [](const std::string& line) { return line.find('\x7F') != line.npos; };
            if (c.refusal == RuleBreak::NoSuchPhrase || std::any_of(c.lines.begin(), c.lines.end(), holdsSeparator))
                continue;
            editor.reset(); // its scratch folder goes first, then the next one is made
            editor = std::make_unique<EditorFixture>();
            writeFile("old/a.ovl", commitCaseScript());
            editor->start();
            editor->clickScript(0);
            form = editor->form->Form2;
            const std::vector<std::string> entries = editor->form->workspace().Entries;

            editor->openPhrase(int(c.index));
            QString text;
            for (const std::string& line : c.lines)
                text += displayLine(line) + u'\n';
            form->Memo1->setPlainText(text);
            // The live status already holds OK back for too many or too long lines.
            const bool heldBack = !form->Button1->isEnabled();
            QTest::mouseClick(form->Button1, Qt::LeftButton);

            const std::string reason = ruleReason(c);
            QVERIFY2(form->isVisible() == !reason.empty(), c.name);
            QVERIFY2(editor->form->workspace().Entries == entries || reason.empty(), c.name);
            if (reason.empty() || heldBack)
                continue;
            QCOMPARE(form->Label4->text(),
                     QString::fromStdString(std::string(StatusPrefix) + std::string(NotCommitted) + reason));
            QCOMPARE(textColour(form->Label4), shownOn(form->Label4, RedColour));
            QVERIFY2(form->Button1->isEnabled(), c.name);
            QVERIFY2(editor->saveAndDiscardDisabled(), c.name);
        }
    }

    // A phrase of a script taken from the game opens in readable letters, and OK turns
    // the whole script first, with a line in the log.
    void aFontScriptOpensReadableAndOkTurnsItWhole()
    {
        editor.reset();
        editor = std::make_unique<EditorFixture>();
        const DemoScript demo = demoScripts().front();
        writeFile("old/" + demo.fileName, demo.bytes);
        editor->start();
        editor->clickScript(0);
        form = editor->form->Form2;
        const Workspace& ws = editor->form->workspace();
        QCOMPARE(scriptLetterForm(ws), LetterForm::Font);

        const size_t last = ws.Entries.size() - 1;
        const std::string readable = DecodeGameText(entryText(ws.Entries[last]));
        editor->openPhrase(int(last));
        QCOMPARE(lineBytes(memoLines(form->Memo1->memoText()).front()), splitPhraseLines(readable).front());
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(scriptLetterForm(ws), LetterForm::Windows1251);
        QVERIFY(editor->form->info->toPlainText().endsWith(QString::fromStdString(std::string(TurnedBeforeCommit))));
    }

    // Typed key by key: a replacement is still told after more letters, and a key kept
    // out, which changes no text, is told at once.
    void whatWasTypedIsToldUntilThePhraseCloses()
    {
        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("«da"));
        QCOMPARE(form->Label4->text(), QString::fromUtf8("Status: OK; « replaced by \""));
        editor->typeIntoMemo(QString::fromUtf8("da✓"));
        QCOMPARE(form->Label4->text(), QString::fromUtf8("Status: ✓ kept out: the game's font has no such character"));
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, RedColour));
    }

    // The notice follows what the memo holds: a text typed again clean says OK, a "#"
    // typed then is warned of, and a replacement is told while its plain form is there.
    void theNoticeFollowsWhatTheMemoHolds()
    {
        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("Да✓"));
        QVERIFY(form->Label4->text().contains(QString::fromUtf8("✓ kept out")));
        editor->typeIntoMemo(QString::fromUtf8("Да"));
        QCOMPARE(form->Label4->text(), QString("Status: OK"));
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, BlueColour));
        QTest::keyClicks(form->Memo1, "#");
        QCOMPARE(form->Label4->text(), QString::fromUtf8("Status: OK; the game draws \"#\" as щ and \"@\" as ъ"));
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, MaroonColour));
        QTest::keyClick(form->Memo1, Qt::Key_Backspace);
        QCOMPARE(form->Label4->text(), QString("Status: OK"));

        editor->typeIntoMemo(QString::fromUtf8("«Да"));
        QCOMPARE(form->Label4->text(), QString::fromUtf8("Status: OK; « replaced by \""));
        QTest::keyClick(form->Memo1, Qt::Key_Home);
        QTest::keyClick(form->Memo1, Qt::Key_Delete);
        QCOMPARE(form->Memo1->toPlainText(), QString::fromUtf8("Да"));
        QCOMPARE(form->Label4->text(), QString("Status: OK"));
    }

    // Many replacements make the status longer, never the dialog wider: it wraps.
    void aLongStatusWrapsAndTheDialogKeepsItsWidth()
    {
        editor->openPhrase(0);
        const QSize opened = form->size();
        editor->typeIntoMemo(QString::fromUtf8("« „ “ — … № ‘ ’ – »"));
        QCoreApplication::processEvents();
        QVERIFY(form->Label4->text().contains(QString::fromUtf8("№ replaced by N")));
        QCOMPARE(form->width(), opened.width());
        QVERIFY(form->Label4->width() <= form->width());
        QVERIFY(form->Label4->height() >= form->Label4->heightForWidth(form->Label4->width()));
        QVERIFY(form->LineLengths->isVisible());
        QVERIFY(form->LineLengths->geometry().right() < form->width());
    }

    // A size kept on a larger screen is no larger than this one.
    void aKeptSizeNeverExceedsTheScreen()
    {
        QSettings().setValue("EditPhrase/size", QSize(5000, 4000));
        editor->start();
        editor->clickScript(0);
        form = editor->form->Form2;
        editor->openPhrase(0);
        const QSize screen = form->screen()->availableGeometry().size();
        QVERIFY2(form->width() <= screen.width() && form->height() <= screen.height(),
                 qPrintable(QString("%1x%2").arg(form->width()).arg(form->height())));
    }

    // A line break in a menu item would reach the game as a byte of its own; one the
    // item already holds stays while its text is unchanged.
    void aMenuItemHoldsOneLine()
    {
        editor.reset();
        editor = std::make_unique<EditorFixture>();
        writeFile("old/a.ovl", ScriptBuilder().menu({{{1, "Yes"}, {2, "N\x7Fo"}}}).text("Hi").build());
        editor->start();
        editor->clickScript(0);
        form = editor->form->Form2;

        editor->openPhrase(0);
        editor->typeIntoMemo("Yes\nNo");
        QVERIFY(!form->Button1->isEnabled());
        QCOMPARE(form->Label4->text(), QString("Status: A menu item holds one line."));
        QCOMPARE(textColour(form->Label4), shownOn(form->Label4, RedColour));
        editor->typeIntoMemo("Yes");
        QVERIFY(form->Button1->isEnabled());
        QTest::keyClick(form, Qt::Key_Escape);

        editor->openPhrase(1);
        QVERIFY(form->Button1->isEnabled());
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(editor->form->workspace().Entries[1], std::string("[001]N\x7Fo"));
    }

    // Shorter menu items move the phrase after them below where the menu's text ended
    // as loaded: it stays a dialogue phrase, and the menu items stay one line each.
    void theKindsStayAsTheLoadFoundThem()
    {
        editor.reset();
        editor = std::make_unique<EditorFixture>();
        writeFile("old/a.ovl", ScriptBuilder().menu({{{1, "Yes"}, {2, "No"}}}).text("Hi").build());
        editor->start();
        editor->clickScript(0);
        form = editor->form->Form2;

        for (const auto& [row, text] : {std::pair{0, "Y"}, std::pair{1, "N"}}) {
            editor->openPhrase(row);
            editor->typeIntoMemo(text);
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            QVERIFY(!form->isVisible());
        }
        editor->openPhrase(2);
        editor->typeIntoMemo("Two\nlines");
        QCOMPARE(form->Label4->text(), QString("Status: OK"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(editor->form->workspace().Entries[2], std::string("[005]Two") + LineSeparator + "lines");

        editor->openPhrase(1);
        editor->typeIntoMemo("N\no");
        QCOMPARE(form->Label4->text(), QString("Status: A menu item holds one line."));
        QVERIFY(!form->Button1->isEnabled());
    }

    // Typographic marks take their plain forms, what the game's font has no letter for
    // is kept out, "#" and "@" come with a warning: each said in the status line.
    void pastedCharactersAreReplacedKeptOutOrWarnedOf()
    {
        for (const CharacterCase& c : characterCases()) {
            editor->openPhrase(0);
            form->Memo1->selectAll();
            QApplication::clipboard()->setText("x" + QString::fromStdU32String(c.character) + "y");
            form->Memo1->paste();
            const QString memo = form->Memo1->toPlainText();
            const QString status = form->Label4->text();
            switch (c.outcome) {
            case CharacterCase::Replaced:
                QCOMPARE(memo, "x" + QString::fromStdString(c.becomes) + "y");
                QVERIFY2(status.contains("replaced by"), c.name);
                QCOMPARE(textColour(form->Label4), shownOn(form->Label4, NavyColour));
                break;
            case CharacterCase::KeptOut:
                QCOMPARE(memo, QString("xy"));
                QVERIFY2(status.contains(QString::fromStdU32String(c.character) + " kept out"), c.name);
                QCOMPARE(textColour(form->Label4), shownOn(form->Label4, RedColour));
                break;
            case CharacterCase::Warned:
                QCOMPARE(memo, "x" + QString::fromStdU32String(c.character) + "y");
                QVERIFY2(status.contains(QString::fromUtf8("as щ")), c.name);
                QCOMPARE(textColour(form->Label4), shownOn(form->Label4, MaroonColour));
                break;
            case CharacterCase::Plain:
                QCOMPARE(memo, "x" + QString::fromStdU32String(c.character) + "y");
                QCOMPARE(status, QString("Status: OK"));
                break;
            }
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            QVERIFY2(!form->isVisible(), c.name);
            QVERIFY2(onlyLettersTheFontHas(editor->form->workspace().Entries[0]), c.name);
        }
    }

    // The original in readable letters over the memo, whatever the script's letters
    // now; "—" where the script has none to hold the phrase against.
    void theOriginalStandsOverTheMemo_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("phrase");
        QTest::addColumn<QString>("original");
        QTest::newRow("the game's letters") << "game" << 0 << QString::fromUtf8("яблоко упало");
        QTest::newRow("translated elsewhere") << "translated" << 1 << QString::fromUtf8("Кай: здравствуй");
        QTest::newRow("two lines") << "two lines" << 0 << QString::fromUtf8("Кай\nпривет");
        QTest::newRow("no original") << "typed" << 0 << QString::fromUtf8("—");
    }

    void theOriginalStandsOverTheMemo()
    {
        QFETCH(QString, script);
        QFETCH(int, phrase);
        QFETCH(QString, original);
        editor.reset();
        editor = std::make_unique<EditorFixture>();
        if (script == "translated") {
            QDir().mkpath("orig");
            writeFile("orig/a.ovl", gameScript());
        }
        const std::map<QString, std::vector<uint8_t>> scripts = {
            {"game", gameScript()},
            {"translated", translatedElsewhere()},
            {"two lines", ScriptBuilder().text(gameFontText("Кай\nпривет")).bytes({0x00}).build()},
            {"typed", typedScript()},
        };
        writeFile("old/a.ovl", scripts.at(script));
        editor->start();
        editor->clickScript(0);
        form = editor->form->Form2;

        editor->openPhrase(phrase);
        QCOMPARE(form->Original->toPlainText(), original);
        QVERIFY(form->Original->isReadOnly());
        QVERIFY(form->Original->isVisible());
        QVERIFY(form->Original->geometry().bottom() < form->Memo1->geometry().top());
        editor->typeIntoMemo("changed");
        QCOMPARE(form->Original->toPlainText(), original);
    }

    // Under the buttons, the phrase's last five changes that reached its file, oldest
    // first, each with its time and source; none for a phrase without any.
    void theLastFiveChangesStandUnderTheButtons()
    {
        editor->openPhrase(0);
        QTRY_COMPARE(form->Changes->toPlainText(), QString("none recorded"));
        QVERIFY(form->Changes->isReadOnly());
        QVERIFY(form->Changes->isVisible());
        QVERIFY(form->Changes->geometry().top() > form->Button1->geometry().bottom());
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        for (int take = 1; take <= 6; ++take) {
            editor->openPhrase(0);
            editor->typeIntoMemo(QString("take %1").arg(take));
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            QTest::mouseClick(editor->form->Button1, Qt::LeftButton); // Save
        }
        editor->openPhrase(0);
        QTRY_COMPARE(form->Changes->toPlainText().count(u'\n'), 4);
        const QStringList lines = form->Changes->toPlainText().split(u'\n');
        for (int i = 0; i < 5; ++i) {
            QVERIFY2(lines[i].endsWith(QString("  dialog: take %1").arg(i + 2)), qPrintable(lines[i]));
            const QDateTime time = QDateTime::fromString(lines[i].left(16), "yyyy-MM-dd HH:mm");
            QVERIFY2(time.isValid() && time.secsTo(QDateTime::currentDateTime()) < 120, qPrintable(lines[i]));
        }
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        editor->openPhrase(1);
        QTRY_COMPARE(form->Changes->toPlainText(), QString("none recorded"));
    }

    // Pasted lines past the memo's height scroll it; each length stays beside its own
    // line, and the circle beside the fourth, wherever the memo is scrolled.
    void theLengthsStandBesideTheirLines()
    {
        const QStringList lines = {"a", "bb", "ccc", "dddd", QString(66, u'e'), "ffffff", "g", "hh", "iii", "j"};
        editor->openPhrase(0);
        form->Memo1->selectAll();
        QApplication::clipboard()->setText(lines.join(u'\n'));
        form->Memo1->paste();
        QVERIFY(form->Memo1->verticalScrollBar()->isVisible());
        QVERIFY(form->Shape1->isVisible());

        QScrollBar* scroll = form->Memo1->verticalScrollBar();
        // The memo scrolls by lines: at 2 the third line is the first in view.
        for (int position : {scroll->maximum(), scroll->minimum(), 2}) {
            scroll->setValue(position);
            QCoreApplication::processEvents();
            const auto middleOfLine = [&](int line) {
                const QTextBlock block = form->Memo1->document()->findBlockByNumber(line);
                const QRect rect = form->Memo1->cursorRect(QTextCursor(block));
                return form->Memo1->viewport()->mapTo(form, rect.center()).y();
            };
            const std::vector<LineLengthColumn::LengthMark> marks = form->LineLengths->marks();
            QCOMPARE(marks.empty(), position == scroll->maximum()); // the third line is out of view
            for (const LineLengthColumn::LengthMark& mark : marks) {
                QVERIFY(mark.line < 3); // lines past the third are not measured
                QCOMPARE(mark.text, QString::number(lines[mark.line].size()));
                QVERIFY(std::abs(form->LineLengths->mapTo(form, mark.rect.center()).y() - middleOfLine(mark.line)) <=
                        1);
            }
            const std::vector<PhraseMemo::LineRow> rows = form->Memo1->rowsInView();
            QCOMPARE(marks.size(), size_t(std::count_if(rows.begin(), rows.end(),
                                                        [](const PhraseMemo::LineRow& row) { return row.line < 3; })));
            const int bottom = form->Memo1->viewport()->height();
            const bool fourthInView = std::any_of(rows.begin(), rows.end(), [&](const PhraseMemo::LineRow& row) {
                return row.line == 3 && row.top >= 0 && row.top + row.height <= bottom;
            });
            if (fourthInView) {
                const int circle = form->Shape1->mapTo(form, form->Shape1->rect().center()).y();
                QVERIFY(std::abs(circle - middleOfLine(3)) <= 1);
            }
        }
    }

    // Shift+Enter breaks a line within the memo's paragraph: a line of its own, as the
    // dialog counts lines, with its length beside it.
    void shiftEnterMakesALineWithItsLength()
    {
        editor->openPhrase(0);
        editor->typeIntoMemo("a");
        QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(form->Memo1, "bbb");
        QTest::keyClick(form->Memo1, Qt::Key_Return);
        QTest::keyClicks(form->Memo1, "cc");
        QCOMPARE(form->Memo1->document()->blockCount(), 2);
        QCOMPARE(lengthsShown(*form), (QStringList{"1", "3", "2"}));
        const std::vector<LineLengthColumn::LengthMark> marks = form->LineLengths->marks();
        QCOMPARE(marks[1].rect.top() - marks[0].rect.top(), marks[2].rect.top() - marks[1].rect.top());
        QVERIFY(marks[1].rect.top() > marks[0].rect.top());
    }

    // The mark stands right after the 65th character of a line, scrolled sideways too.
    void column65IsMarked()
    {
        editor->openPhrase(0);
        editor->typeIntoMemo(QString(200, u'w'));
        QCoreApplication::processEvents();
        PhraseMemo* memo = form->Memo1;
        for (bool scrolled : {true, false}) {
            QTextCursor cursor = memo->textCursor();
            cursor.movePosition(scrolled ? QTextCursor::End : QTextCursor::Start);
            memo->setTextCursor(cursor);
            QCOMPARE(memo->horizontalScrollBar()->value() > 0, scrolled);
            cursor.setPosition(int(MaxLineLength));
            QCOMPARE(memo->columnMarkX(), memo->cursorRect(cursor).left());
        }
        const QImage painted = memo->viewport()->grab().toImage();
        const int x = memo->columnMarkX() * painted.width() / memo->viewport()->width();
        QCOMPARE(painted.pixelColor(x, painted.height() - 2), SilverColour);
        QCOMPARE(painted.pixelColor(x + 3, painted.height() - 2), memo->palette().color(QPalette::Base));
    }

    // The dialog's keys, from the memo: Ctrl+Enter is OK; the neighbour keys commit as
    // OK does and ask for a phrase, or do nothing more than OK when it is refused.
    void theDialogsKeys_data()
    {
        QTest::addColumn<QString>("typed"); // "-" leaves the text as it opened
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("step"); // -1: none asked for

        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int next = int(PhraseStep::Next);
        QTest::newRow("Ctrl+Enter") << "new" << int(Qt::Key_Return) << ctrl << true << true << -1;
        QTest::newRow("Ctrl+Enter on the keypad") << "new" << int(Qt::Key_Enter) << ctrl << true << true << -1;
        QTest::newRow("Ctrl+Enter refused") << "" << int(Qt::Key_Return) << ctrl << false << false << -1;
        QTest::newRow("Ctrl+Enter, a line too long")
            << QString(66, u'w') << int(Qt::Key_Return) << ctrl << false << false << -1;
        QTest::newRow("Ctrl+Down") << "new" << int(Qt::Key_Down) << ctrl << true << true << next;
        QTest::newRow("Ctrl+Up") << "new" << int(Qt::Key_Up) << ctrl << true << true << int(PhraseStep::Previous);
        QTest::newRow("Ctrl+Shift+Down") << "new" << int(Qt::Key_Down) << ctrl + shift << true << true
                                         << int(PhraseStep::NextUntranslated);
        QTest::newRow("Ctrl+Down refused") << "" << int(Qt::Key_Down) << ctrl << false << false << -1;
        QTest::newRow("Ctrl+Down, a line too long")
            << QString(66, u'w') << int(Qt::Key_Down) << ctrl << false << false << -1;
        QTest::newRow("Ctrl+Down unchanged") << "-" << int(Qt::Key_Down) << ctrl << false << true << next;
        QTest::newRow("Down alone moves in the memo") << "new" << int(Qt::Key_Down) << 0 << false << false << -1;
    }

    void theDialogsKeys()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, committed);
        QFETCH(bool, closed);
        QFETCH(int, step);
        const std::vector<std::string> entries = editor->form->workspace().Entries;
        std::vector<PhraseStep> steps;
        // The dialog's part alone: the main window's opening of that phrase is its own test.
        disconnect(form, &TForm2::neighbourWanted, editor->form.get(), nullptr);
        connect(form, &TForm2::neighbourWanted, this, [&](PhraseStep wanted) {
            QVERIFY(!form->isVisible()); // closed first, so the main window may open the next
            steps.push_back(wanted);
        });

        editor->openPhrase(0);
        if (typed != "-")
            editor->typeIntoMemo(typed);
        const QString status = form->Label4->text();
        QTest::keyClick(form->Memo1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(form->isVisible(), !closed);
        QCOMPARE(editor->form->workspace().Entries[0] != entries[0], committed);
        QCOMPARE(editor->form->session().modified(), committed);
        QCOMPARE(steps, step < 0 ? std::vector<PhraseStep>{} : std::vector<PhraseStep>{PhraseStep(step)});
        QVERIFY(editor->questions.isEmpty());
        if (typed.isEmpty()) // the lines rule's reason, shown as the text was typed
            QCOMPARE(form->Label4->text(), "Status: The text is empty: the phrase would vanish from the script.");
        else if (!closed)
            QCOMPARE(form->Label4->text(), status);
    }

    // Enter on a focused button presses it.
    void enterPressesTheButtonWithTheFocus()
    {
        editor->openPhrase(0);
        editor->typeIntoMemo("new");
        QTest::keyClick(form->Button1, Qt::Key_Return);
        QVERIFY(!form->isVisible());
        QCOMPARE(editor->form->workspace().Entries[0], std::string("[003]new"));
    }

    // Leaving a changed text without OK asks first, every way; an unchanged one closes at once.
    void aChangedTextIsNotDroppedWithoutAsking_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Esc, kept") << "changed"
                                   << "Esc" << false;
        QTest::newRow("Esc, dropped") << "changed"
                                      << "Esc" << true;
        QTest::newRow("Cancel, kept") << "changed"
                                      << "Cancel" << false;
        QTest::newRow("the window manager's close, kept") << "changed"
                                                          << "close" << false;
        QTest::newRow("Esc, unchanged") << "-"
                                        << "Esc" << false;
        QTest::newRow("Cancel, unchanged") << "-"
                                           << "Cancel" << false;
    }

    void aChangedTextIsNotDroppedWithoutAsking()
    {
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(bool, answer);
        const std::vector<std::string> entries = editor->form->workspace().Entries;
        editor->answer = answer;
        editor->openPhrase(0);
        if (typed != "-")
            editor->typeIntoMemo(typed);

        if (way == "Esc")
            QTest::keyClick(form->Memo1, Qt::Key_Escape);
        else if (way == "Cancel")
            QTest::mouseClick(form->Button2, Qt::LeftButton);
        else
            form->close();

        const bool asked = typed != "-";
        QCOMPARE(editor->questions, asked ? QStringList{QString::fromUtf8(DropPhraseChanges.data())} : QStringList{});
        const bool kept = asked && !answer;
        QCOMPARE(form->isVisible(), kept);
        QCOMPARE(editor->form->isEnabled(), !kept);
        if (kept)
            QCOMPARE(form->Memo1->toPlainText(), typed);
        QCOMPARE(editor->form->workspace().Entries, entries);
        QVERIFY(editor->saveAndDiscardDisabled());
    }

    // The question goes over the dialog through the real message boxes: the main
    // window is disabled then, and a box over it could not be answered.
    void theQuestionCanBeAnswered()
    {
        editor->form->setPresenter(std::make_unique<MessageBoxPresenter>(editor->form.get()));
        editor->openPhrase(0);
        editor->typeIntoMemo("changed");
        bool answerable = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            answerable = box->isEnabled() && box->button(QMessageBox::No)->isEnabled();
            box->button(QMessageBox::No)->click();
        });
        QTest::keyClick(form->Memo1, Qt::Key_Escape);
        QVERIFY(answerable);
        QVERIFY(form->isVisible());
    }

    // The dialog opens at the size the translator gave it, in this run and the next.
    void itsSizeIsKept()
    {
        editor->openPhrase(0);
        const QSize designed = form->size();
        const QSize resized = designed + QSize(120, 90);
        form->resize(resized);
        QTest::keyClick(form->Memo1, Qt::Key_Escape);
        editor->openPhrase(1);
        QCOMPARE(form->size(), resized);
        QTest::keyClick(form->Memo1, Qt::Key_Escape);

        editor->start(); // the editor started again over the same settings
        editor->clickScript(0);
        form = editor->form->Form2;
        editor->openPhrase(0);
        QCOMPARE(form->size(), resized);
    }

private:
    std::unique_ptr<EditorFixture> editor;
    TForm2* form = nullptr;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::EditPhraseFormTest)
#include "edit_phrase_form_test.moc"
