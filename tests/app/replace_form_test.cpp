// The Replace window through its real widgets, over a script as the game has it (its
// Cyrillic in font codes): the preview of each change in readable letters, Replace
// committing what the rule takes and listing the rest with their reasons (a phrase
// committed in the dialog since the preview among them), Replace held back until the
// preview shows the fields as they are, texts a phrase cannot hold refused before any
// search, and the ways of closing the window.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

#include "app/display_text.h"
#include "app/editor_fixture.h"
#include "app/form_style.h"
#include "app/replace_form.h"
#include "format/phrase_entry.h"
#include "session/editor_session.h"
#include "support/script_builder.h"

namespace velmora::testing {

namespace {

const QString Long60(60, u'w');

// The script's phrases as the grid shows them once they are in readable letters.
const QStringList Phrases = {
    "Кай: здравствуй", "ёлка у дома", "Ель и КАЙ", Long60 + " кай", "Пока",
};

// Replaces the field's text by typing `text`, a key for each character as a
// keyboard of any layout sends it.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// Each row of the list of changes as "index | before | after | result".
QStringList rowsOf(const QTreeWidget* list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        rows.append(QStringList{item->text(TReplaceForm::PhraseColumn), item->text(TReplaceForm::BeforeColumn),
                                item->text(TReplaceForm::AfterColumn), item->text(TReplaceForm::ResultColumn)}
                        .join(" | "));
    }
    return rows;
}

QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class ReplaceFormTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        std::string text;
        for (const QString& phrase : Phrases)
            text += (text.empty() ? "" : "\x01") + gameFontText(phrase.toStdString());
        writeFile("old/a.ovl", ScriptBuilder().text(text).build());
        editor->start();
        editor->clickScript(0);
        form = std::make_unique<TReplaceForm>(editor->form->session(), *editor->form);
        form->showReplace();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        loaded = heldTexts();
        QCOMPARE_NE(loaded[0], Phrases[0]); // in the game's font codes, as a script from the game is
    }

    void cleanup()
    {
        form.reset();
        editor.reset();
    }

    void previewListsEachChangeAndChangesNothing_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("yoAsYe");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("status");

        const QString taken = " | will be replaced";
        // The preview runs the rule: the long phrase would pass 65 characters.
        QTest::newRow("Cyrillic, whatever the case")
            << "кАй"
            << "Гость" << false
            << QStringList{"0 | Кай: здравствуй | Гость: здравствуй" + taken, "2 | Ель и КАЙ | Ель и Гость" + taken,
                           "3 | " + Long60 + " кай | " + Long60 +
                               " Гость | refused: line 1 has 66 characters: a line holds at most 65"}
            << "2 phrases would change, and 1 refused, each with its reason in the list. Replace commits the 2.";
        QTest::newRow("Е does not find Ё") << "ел"
                                           << "ЕЛ" << false << QStringList{"2 | Ель и КАЙ | ЕЛь и КАЙ" + taken}
                                           << "1 phrase would change. Replace commits them.";
        QTest::newRow("Ё = Е") << "ел"
                               << "ЕЛ" << true
                               << QStringList{"1 | ёлка у дома | ЕЛка у дома" + taken,
                                              "2 | Ель и КАЙ | ЕЛь и КАЙ" + taken}
                               << "2 phrases would change. Replace commits them.";
        QTest::newRow("Ё = Е, the other way round")
            << "ЁЛКА"
            << "ель" << true << QStringList{"1 | ёлка у дома | ель у дома" + taken}
            << "1 phrase would change. Replace commits them.";
        QTest::newRow("typographic marks in their plain forms")
            << "пока"
            << "«Пока»" << false << QStringList{"4 | Пока | \"Пока\"" + taken}
            << "1 phrase would change. Replace commits them.";
        QTest::newRow("nothing found") << "снег"
                                       << "дождь" << false << QStringList{} << "No phrase would change.";
        QTest::newRow("found, but the same text") << "пока"
                                                  << "Пока" << false << QStringList{} << "No phrase would change.";
    }

    void previewListsEachChangeAndChangesNothing()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(bool, yoAsYe);
        QFETCH(QStringList, rows);
        QFETCH(QString, status);

        typeInto(form->FindEdit, find);
        typeInto(form->WithEdit, with);
        form->YoAsYeBox->setChecked(yoAsYe);
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);

        QCOMPARE(rowsOf(form->Changes), rows);
        QCOMPARE(form->Status->text(), status);
        QCOMPARE(form->ReplaceButton->isEnabled(), !rows.isEmpty());
        // Each cell holds the whole text in its tooltip, however narrow the column.
        for (int row = 0; row < form->Changes->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = form->Changes->topLevelItem(row);
            for (int column : {TReplaceForm::BeforeColumn, TReplaceForm::AfterColumn, TReplaceForm::ResultColumn})
                QCOMPARE(item->toolTip(column), item->text(column));
        }
        // A preview commits nothing and does not even turn the font codes.
        QCOMPARE(heldTexts(), loaded);
        QVERIFY(!editor->form->session().modified());
    }

    // Enter in a field previews; it never replaces.
    void enterInAFieldPreviews()
    {
        typeInto(form->FindEdit, "пока");
        typeInto(form->WithEdit, "Ага");
        QTest::keyClick(form->WithEdit, Qt::Key_Return);
        QCOMPARE(rowsOf(form->Changes), QStringList{"4 | Пока | Ага | will be replaced"});
        QTest::keyClick(form->WithEdit, Qt::Key_Return);
        QVERIFY(!editor->form->session().modified());
    }

    void replaceCommitsWhatTheRuleTakesAndListsTheRestWithTheirReasons()
    {
        QSignalSpy replaced(form.get(), &TReplaceForm::replaced);
        typeInto(form->FindEdit, "кай");
        typeInto(form->WithEdit, "Гостья");
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QVERIFY(form->ReplaceButton->isEnabled());
        QTest::mouseClick(form->ReplaceButton, Qt::LeftButton);

        QCOMPARE(replaced.count(), 1);
        // The list stays, each row with what became of it.
        QCOMPARE(rowsOf(form->Changes),
                 (QStringList{"0 | Кай: здравствуй | Гостья: здравствуй | replaced",
                              "2 | Ель и КАЙ | Ель и Гостья | replaced",
                              "3 | " + Long60 + " кай | " + Long60 +
                                  " Гостья | refused: line 1 has 67 characters: a line holds at most 65"}));
        const QTreeWidgetItem* refused = form->Changes->topLevelItem(2);
        for (int column = 0; column < form->Changes->columnCount(); ++column)
            QCOMPARE(refused->foreground(column).color(), listText(RedColour));
        QCOMPARE(form->Changes->topLevelItem(0)->foreground(TReplaceForm::ResultColumn).color(), listText(BlueColour));
        QCOMPARE(form->Status->text(), QString("Replaced 2 phrases; 1 refused, each with its reason in the list; the "
                                               "phrases in the game's font codes were turned into letters first."));
        QCOMPARE(textColour(form->Status), shownOn(form->Status, RedColour));

        // The script holds the taken changes, in letters, and nothing of the refused one.
        QCOMPARE(heldTexts(), (QStringList{"Гостья: здравствуй", Phrases[1], "Ель и Гостья", Phrases[3], Phrases[4]}));
        QVERIFY(editor->form->session().modified());

        // A preview is committed once.
        QVERIFY(!form->ReplaceButton->isEnabled());
        // The whole replace is one step of the history.
        QVERIFY(editor->form->session().undo());
        QCOMPARE(heldTexts(), loaded);
        QVERIFY(!editor->form->session().modified());
    }

    void nothingReplacedWhenEveryChangeIsRefused_data()
    {
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::newRow("lines too long") << Long60 << "refused: line 1 has ";
        // The reason is Windows-1251 text that names the character as itself.
        QTest::newRow("a character the game's font has not")
            << "•"
            << "refused: • kept out: the game's font has no such character";
    }

    void nothingReplacedWhenEveryChangeIsRefused()
    {
        QFETCH(QString, with);
        QFETCH(QString, result);
        QSignalSpy replaced(form.get(), &TReplaceForm::replaced);
        typeInto(form->FindEdit, "кай");
        typeInto(form->WithEdit, with);
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QCOMPARE(form->Changes->topLevelItemCount(), 3);
        // The preview says so: there is nothing for Replace to commit.
        QVERIFY(!form->ReplaceButton->isEnabled());
        QTest::mouseClick(form->ReplaceButton, Qt::LeftButton);

        QCOMPARE(replaced.count(), 0);
        QCOMPARE(form->Status->text(), QString("No phrase would change: 3 refused, each with its reason in the list."));
        QCOMPARE(textColour(form->Status), shownOn(form->Status, RedColour));
        for (const QString& row : rowsOf(form->Changes))
            QVERIFY2(row.contains(" | " + result), qPrintable(row));
        QCOMPARE(heldTexts(), loaded); // not even turned
        QVERIFY(!editor->form->session().modified());
    }

    // The translator commits a phrase in the dialog between the preview and Replace.
    void aPhraseChangedSinceThePreviewIsRefused()
    {
        typeInto(form->FindEdit, "кай");
        typeInto(form->WithEdit, "Кир");
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QCOMPARE(form->Changes->topLevelItemCount(), 3);

        editor->openPhrase(2);
        editor->typeIntoMemo("Ель и Кай!");
        QTest::mouseClick(editor->form->Form2->Button1, Qt::LeftButton);
        QVERIFY(!editor->form->Form2->isVisible());

        QTest::mouseClick(form->ReplaceButton, Qt::LeftButton);
        QCOMPARE(rowsOf(form->Changes),
                 (QStringList{"0 | Кай: здравствуй | Кир: здравствуй | replaced",
                              "2 | Ель и КАЙ | Ель и Кир | refused: the phrase changed since the preview",
                              "3 | " + Long60 + " кай | " + Long60 + " Кир | replaced"}));
        QCOMPARE(heldTexts(), (QStringList{"Кир: здравствуй", Phrases[1], "Ель и Кай!", Long60 + " Кир", Phrases[4]}));
    }

    void replaceWaitsForAPreviewOfTheFieldsAsTheyAre_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("Find typed") << 0;
        QTest::newRow("Replace with typed") << 1;
        QTest::newRow("Ё = Е ticked") << 2;
        QTest::newRow("Find typed and typed back") << 3;
    }

    void replaceWaitsForAPreviewOfTheFieldsAsTheyAre()
    {
        QFETCH(int, change);
        typeInto(form->FindEdit, "кай");
        typeInto(form->WithEdit, "Гость");
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QVERIFY(form->ReplaceButton->isEnabled());

        switch (change) {
        case 0:
            QTest::keyClick(form->FindEdit, Qt::Key_Backspace);
            break;
        case 1:
            QTest::keyClicks(form->WithEdit, "x");
            break;
        case 2:
            form->YoAsYeBox->setFocus();
            QTest::keyClick(form->YoAsYeBox, Qt::Key_Space);
            break;
        case 3:
            typeInto(form->FindEdit, "кайф");
            typeInto(form->FindEdit, "кай");
            break;
        }
        QVERIFY(!form->ReplaceButton->isEnabled());
        QCOMPARE(form->Status->text(), QString("The texts changed since the preview: Preview again to replace."));
        QTest::mouseClick(form->ReplaceButton, Qt::LeftButton);
        QVERIFY(!editor->form->session().modified());

        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QVERIFY(form->ReplaceButton->isEnabled());
    }

    void textsAPhraseCannotHoldAreRefusedBeforeAnySearch_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("status");

        const QString nothing = ", which a phrase's Windows-1251 text cannot hold: nothing was searched.";
        QTest::newRow("a sign in Find") << "кай✓"
                                        << "Гость"
                                        << "Find holds ✓" + nothing;
        QTest::newRow("Greek in Find, each once") << "λκλ"
                                                  << "Гость"
                                                  << "Find holds λ, κ" + nothing;
        QTest::newRow("beyond 16 bits in Find") << "кай😀"
                                                << "Гость"
                                                << "Find holds 😀" + nothing;
        QTest::newRow("a sign in Replace with") << "кай"
                                                << "★"
                                                << "Replace with holds ★" + nothing;
    }

    void textsAPhraseCannotHoldAreRefusedBeforeAnySearch()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(QString, status);

        // A preview shown before goes: it is not of the texts in the fields.
        typeInto(form->FindEdit, "кай");
        typeInto(form->WithEdit, "Гость");
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QCOMPARE(form->Changes->topLevelItemCount(), 3);

        typeInto(form->FindEdit, find);
        typeInto(form->WithEdit, with);
        QCOMPARE(form->FindEdit->text(), find);
        QCOMPARE(form->WithEdit->text(), with);
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QCOMPARE(form->Status->text(), status);
        QCOMPARE(textColour(form->Status), shownOn(form->Status, RedColour));
        QCOMPARE(form->Changes->topLevelItemCount(), 0);
        QVERIFY(!form->ReplaceButton->isEnabled());
    }

    void closesByEscFromEveryControlAndByClose_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name : {"FindEdit", "WithEdit", "YoAsYeBox", "Changes", "PreviewButton", "CloseButton"})
            QTest::newRow(name) << QString(name);
        QTest::newRow("Close clicked") << QString();
    }

    void closesByEscFromEveryControlAndByClose()
    {
        QFETCH(QString, control);
        typeInto(form->FindEdit, "кай");
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        if (control.isEmpty()) {
            QTest::mouseClick(form->CloseButton, Qt::LeftButton);
        } else {
            QWidget* widget = form->findChild<QWidget*>(control);
            QVERIFY(widget);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
        }
        QVERIFY(!form->isVisible());

        // Shown again, it keeps the texts but not the preview, which was of the script as it was.
        form->showReplace();
        QVERIFY(form->isVisible());
        QCOMPARE(form->FindEdit->text(), QString("кай"));
        QCOMPARE(form->Changes->topLevelItemCount(), 0);
        QVERIFY(!form->ReplaceButton->isEnabled());
    }

    void opensAtTheSizeItLastHad()
    {
        QHeaderView& columns = *form->Changes->header();
        // Wide enough for a phrase at first, and as the translator left them after.
        QVERIFY(columns.sectionSize(TReplaceForm::BeforeColumn) >= 200);
        QVERIFY(columns.sectionSize(TReplaceForm::AfterColumn) >= 200);
        form->resize(form->size() + QSize(50, 40));
        columns.resizeSection(TReplaceForm::BeforeColumn, 150);
        columns.resizeSection(TReplaceForm::AfterColumn, 260);
        const QSize size = form->size();
        typeInto(form->FindEdit, "кай");
        QTest::mouseClick(form->PreviewButton, Qt::LeftButton);
        QCOMPARE(columns.sectionSize(TReplaceForm::BeforeColumn), 150);
        form->close();
        TReplaceForm again(editor->form->session(), *editor->form);
        QCOMPARE(again.size(), size);
        QCOMPARE(again.Changes->header()->sectionSize(TReplaceForm::BeforeColumn), 150);
        QCOMPARE(again.Changes->header()->sectionSize(TReplaceForm::AfterColumn), 260);
    }

private:
    // A hue as the list shows it: made readable on the list's background.
    QColor listText(const QColor& hue) const
    {
        return readableAgainst(hue, form->Changes->palette().color(QPalette::Base));
    }

    // The texts the script holds, font codes as they are. (The grid is the main
    // window's to show anew once `replaced` tells it.)
    QStringList heldTexts()
    {
        QStringList texts;
        for (const std::string& entry : editor->form->workspace().Entries)
            texts.append(displayEntry(entryText(entry)));
        return texts;
    }

    std::unique_ptr<EditorFixture> editor;
    std::unique_ptr<TReplaceForm> form;
    QStringList loaded;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::ReplaceFormTest)
#include "replace_form_test.moc"
