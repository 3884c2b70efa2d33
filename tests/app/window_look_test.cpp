// The windows as they are read for hours, in a light palette and in a dark one: every
// text readable on what it stands on (the phrases' states, the status tones, the log's
// mark and a selection included), the log in letters of normal weight, and a grid whose
// Original and Translation share the window's width, nothing falling off its right edge.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>

#include "app/dark_palette.h"
#include "app/editor_fixture.h"
#include "app/form_style.h"
#include "app/line_length_column.h"
#include "app/replace_form.h"
#include "support/demo_scripts.h"

namespace velmora::testing {

namespace {

// The pairs of palette roles a widget draws its text with, on the background each stands on.
struct TextPair {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

std::vector<TextPair> textPairsOf(const QWidget& widget)
{
    if (qobject_cast<const QHeaderView*>(&widget) || qobject_cast<const QComboBox*>(&widget))
        return {{QPalette::ButtonText, QPalette::Button}};
    if (qobject_cast<const QLineEdit*>(&widget))
        return {{QPalette::Text, QPalette::Base}, {QPalette::PlaceholderText, QPalette::Base}};
    if (qobject_cast<const QAbstractItemView*>(&widget))
        return {{QPalette::Text, QPalette::Base},
                {QPalette::HighlightedText, QPalette::Highlight},
                {QPalette::PlaceholderText, QPalette::Base}}; // the script list's counts
    if (qobject_cast<const QPlainTextEdit*>(&widget) || qobject_cast<const QProgressBar*>(&widget))
        return {{QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
    if (qobject_cast<const QPushButton*>(&widget))
        return {{QPalette::ButtonText, QPalette::Button}};
    if (qobject_cast<const QLabel*>(&widget) || qobject_cast<const QCheckBox*>(&widget) ||
        qobject_cast<const QStatusBar*>(&widget) || qobject_cast<const QMenuBar*>(&widget) ||
        qobject_cast<const LineLengthColumn*>(&widget))
        return {{QPalette::WindowText, QPalette::Window}};
    return {};
}

QString colourName(const QColor& colour)
{
    return colour.name();
}

} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        editor = std::make_unique<EditorFixture>();
        writeFile("old/intro.ovl", demoScript("intro.ovl"));
    }
    void cleanup()
    {
        editor.reset();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void textIsReadableEverywhere_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }

    void textIsReadableEverywhere()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        editor->start();
        TForm1& form = *editor->form;
        editor->clickScript(0);
        QVERIFY(!form.info->font().bold());
        // Every state of a phrase and a problem in the grid: decoded by RUS, translated
        // with a "#" (a problem), untouched after an undo, and unknown without an original.
        QTest::mouseClick(form.btChgCPClick, Qt::LeftButton);
        editor->openPhrase(0);
        editor->typeIntoMemo(QString::fromUtf8("Мира: #1"));
        QTest::mouseClick(form.Form2->Button1, Qt::LeftButton);
        form.List->setCurrentIndex(form.List->model()->index(1, 0));
        QVERIFY(!form.info->extraSelections().isEmpty());
        expectReadableGrid(*form.List);
        for (const QTextEdit::ExtraSelection& mark : form.info->extraSelections()) {
            const QColor text = mark.format.hasProperty(QTextFormat::ForegroundBrush)
                                    ? mark.format.foreground().color()
                                    : form.info->palette().color(QPalette::Text);
            expectReadable("the log's mark", text, mark.format.background().color());
        }
        expectReadableWidgets(form);

        // The dialog's status in each of its tones and the lengths beside the memo.
        editor->openPhrase(2);
        for (const QString& typed :
             {QString(66, u'w'), QString::fromUtf8("«Да»"), QString::fromUtf8("Да✓"), QString("#1"), QString("ok")}) {
            editor->typeIntoMemo(typed);
            expectReadableWidgets(*form.Form2);
            for (const LineLengthColumn::LengthMark& mark : form.Form2->LineLengths->marks())
                expectReadable("a line's length", mark.colour,
                               form.Form2->LineLengths->palette().color(QPalette::Window));
        }
        editor->answer = true;
        QTest::keyClick(form.Form2->Memo1, Qt::Key_Escape);

        // The Replace window's preview, a refusal among its verdicts.
        QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
        form.ReplaceForm->FindEdit->setText(QString::fromUtf8("кай"));
        form.ReplaceForm->WithEdit->setText(QString(64, u'w'));
        QTest::mouseClick(form.ReplaceForm->PreviewButton, Qt::LeftButton);
        QVERIFY(form.ReplaceForm->Status->text().contains("refused"));
        expectReadableWidgets(*form.ReplaceForm);
        const QColor listBase = form.ReplaceForm->Changes->palette().color(QPalette::Base);
        for (int row = 0; row < form.ReplaceForm->Changes->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = form.ReplaceForm->Changes->topLevelItem(row);
            for (int column = 0; column < form.ReplaceForm->Changes->columnCount(); ++column) {
                if (item->data(column, Qt::ForegroundRole).isValid())
                    expectReadable("a verdict of the preview", item->foreground(column).color(), listBase);
            }
        }
    }

    // At the size the window first opens, the grid, the find bar and the buttons all fit;
    // Original and Translation share the width as the window grows or shrinks, in the
    // proportion the translator gave them.
    void theGridSharesTheWindowsWidth()
    {
        editor->start();
        TForm1& form = *editor->form;
        QCOMPARE(form.size(), QSize(920, 640));
        editor->clickScript(0);
        QCoreApplication::processEvents();
        const QHeaderView& columns = *form.List->horizontalHeader();
        const auto original = [&] { return columns.sectionSize(PhraseGridModel::Original); };
        const auto translation = [&] { return columns.sectionSize(PhraseGridModel::Translation); };
        const auto fits = [&](const char* size) {
            QVERIFY2(columns.length() <= form.List->viewport()->width(), size);
            QVERIFY2(!form.List->horizontalScrollBar()->isVisible(), size);
            for (const QWidget* control : std::initializer_list<const QWidget*>{
                     form.List, form.FindBar, form.GoTo, form.Gauge1, form.Button3, form.btChgCPClick}) {
                const QRect shown(control->mapTo(&form, QPoint()), control->size());
                QVERIFY2(form.rect().contains(shown), qPrintable(control->objectName() + " at " + size));
            }
        };
        fits("920 x 640");
        QVERIFY(std::abs(original() - translation()) <= 1);
        QVERIFY(original() >= 150);
        // "Generate" whole.
        qDebug() << "DBG" << form.Button3->width() << form.Button3->sizeHint() << form.Button3->font()
                 << form.Button3->fontMetrics().horizontalAdvance("Generate");
        QVERIFY(form.Button3->width() >= form.Button3->sizeHint().width());

        form.resize(1000, 600);
        QCoreApplication::processEvents();
        fits("1000 x 600");
        QVERIFY(original() > 200);
        QVERIFY(std::abs(original() - translation()) <= 1);

        // The translator widens Original: the proportion holds as the window shrinks.
        form.List->horizontalHeader()->resizeSection(PhraseGridModel::Original, original() + translation() / 2);
        const double share = double(original()) / (original() + translation());
        form.resize(600, 400);
        QCoreApplication::processEvents();
        fits("600 x 400");
        QVERIFY(std::abs(double(original()) / (original() + translation()) - share) < 0.02);
    }

private:
    static void expectReadable(const QString& what, const QColor& text, const QColor& background)
    {
        const double contrast = contrastRatio(text, background);
        QVERIFY2(contrast >= LeastContrast, qPrintable(QString("%1: %2 on %3, %4:1")
                                                           .arg(what, colourName(text), colourName(background))
                                                           .arg(contrast, 0, 'f', 2)));
    }

    // Every text a shown and enabled widget of the window draws with its palette.
    static void expectReadableWidgets(QWidget& window)
    {
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets.prepend(&window);
        for (const QWidget* widget : widgets) {
            if (!widget->isVisible() || !widget->isEnabled())
                continue;
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->text().isEmpty())
                continue; // a picture: the red circle
            const QPalette& colours = widget->palette();
            for (const TextPair& pair : textPairsOf(*widget)) {
                for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                    expectReadable(widget->objectName() + " (" + widget->metaObject()->className() + ")",
                                   colours.color(group, pair.text), colours.color(group, pair.background));
            }
        }
    }

    // Each cell's own colour in the grid, and each state's.
    static void expectReadableGrid(const QTableView& grid)
    {
        const QColor base = grid.palette().color(QPalette::Base);
        const QAbstractItemModel& model = *grid.model();
        QStringList states;
        for (int row = 0; row < model.rowCount(); ++row) {
            states.append(model.index(row, PhraseGridModel::State).data().toString());
            for (int column = 0; column < model.columnCount(); ++column) {
                const QVariant colour = model.index(row, column).data(Qt::ForegroundRole);
                if (colour.isValid())
                    expectReadable(QString("the grid's cell %1, %2").arg(row).arg(column),
                                   colour.value<QBrush>().color(), base);
            }
        }
        QVERIFY2(states.contains("translated") && states.contains("decoded"), qPrintable(states.join(", ")));
        QVERIFY(!model.index(0, PhraseGridModel::Marks).data().toString().isEmpty());

        PhraseGridModel every;
        std::vector<PhraseRow> rows(4);
        const PhraseState each[] = {PhraseState::Untouched, PhraseState::Decoded, PhraseState::Translated,
                                    PhraseState::Unknown};
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].state = each[i];
        every.setRows(rows);
        for (int row = 0; row < every.rowCount(); ++row)
            expectReadable(every.index(row, PhraseGridModel::State).data().toString(),
                           every.index(row, PhraseGridModel::State).data(Qt::ForegroundRole).value<QBrush>().color(),
                           base);
    }

    std::unique_ptr<EditorFixture> editor;
};

} // namespace velmora::testing

QTEST_MAIN(velmora::testing::WindowLookTest)
#include "window_look_test.moc"
