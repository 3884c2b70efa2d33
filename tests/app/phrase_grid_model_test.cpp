// The phrase grid shows the rows the session works out, its mark telling a problem
// from a warning, and follows them through loads, commits and clears with Qt's model
// checker watching every signal.

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QGuiApplication>
#include <QTest>

#include "app/display_text.h"
#include "app/form_style.h"
#include "app/phrase_grid_model.h"
#include "format/game_text.h"
#include "session/phrase_checks.h"

namespace velmora {

namespace {

// Fills a phrase grid model with rows made by hand and reads back the text, tooltip and colour
// that a view would ask for. The helper builds a row from its main fields, and a test then adds
// problems, warnings or other flags before handing the rows to setRows(). Each test attaches Qt's
// model tester before the first setRows(), so a wrong signal or index fails the test even where no
// explicit check looks. Expected colours go through the same contrast adjustment as the grid's, so
// they hold for light and dark palettes.
PhraseRow row(std::string text, std::optional<std::string> original, PhraseState state, std::vector<size_t> lengths)
{
    // Inside the function this name hides the function's own; fields not set here keep their
    // defaults, so a row starts without problems or warnings.
    PhraseRow row;
    row.text = std::move(text);
    row.original = std::move(original);
    row.state = state;
    row.lineLengths = std::move(lengths);
    return row;
}

// A colour as the grid shows it: moved as far as it must be to read on the grid.
QColor onGrid(const QColor& hue)
{
    // Base is the background of item views; comparing with the raw colour would fail wherever the
    // palette forces an adjustment.
    return readableAgainst(hue, QGuiApplication::palette().color(QPalette::Base));
}

} // namespace

class PhraseGridModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsEachRow()
    {
        PhraseGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The texts are Windows-1251 bytes: \xC4\xE0 reads as Да and \xCD\xE5\xF2 as Нет. Two
        // lines of two characters each give the lengths 2 and 2.
        PhraseRow translated =
            row("\xC4\xE0" + std::string(1, LineSeparator) + "ok", "\xCD\xE5\xF2", PhraseState::Translated, {2, 2});
        translated.problems = {"holds \"#\" or \"@\", which the game draws as щ and ъ"};
        PhraseRow unknown = row("Hi", std::nullopt, PhraseState::Unknown, {2});
        // With no problem or warning on this row, the flag alone has to produce the "~" mark.
        unknown.noClean = true;
        model.setRows({translated, unknown});

        const auto shown = [&](int r, int column, int role = Qt::DisplayRole) {
            return model.index(r, column).data(role).toString();
        };
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(shown(1, PhraseGridModel::Index), QString("1"));
        QCOMPARE(shown(0, PhraseGridModel::Original), QString::fromUtf8("Нет"));
        // The cell keeps to one line by showing a mark for the separator, while the tooltip breaks
        // the line for real.
        QCOMPARE(shown(0, PhraseGridModel::Translation), QString::fromUtf8("Да") + QChar(LineMark) + "ok");
        QCOMPARE(shown(0, PhraseGridModel::Translation, Qt::ToolTipRole), QString::fromUtf8("Да\nok"));
        QCOMPARE(shown(0, PhraseGridModel::Lengths), QString::fromUtf8("2 · 2"));
        QCOMPARE(shown(0, PhraseGridModel::State), QString("translated"));
        QCOMPARE(shown(0, PhraseGridModel::Marks), QString::fromUtf8("⚠"));
        QVERIFY(shown(0, PhraseGridModel::Marks, Qt::ToolTipRole).contains("the game draws"));
        // A row without an original shows a dash, so that it cannot be taken for an empty
        // original.
        QCOMPARE(shown(1, PhraseGridModel::Original), QString::fromUtf8("—"));
        QCOMPARE(shown(1, PhraseGridModel::Marks), QString("~"));
        QCOMPARE(shown(1, PhraseGridModel::State), QString("unknown"));
    }

    // A warning alone marks the phrase in maroon, a problem in red; an accepted warning
    // leaves no mark but is still said in the tooltip.
    void marksWarningsApartFromProblems()
    {
        PhraseGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const CheckRow* doubleSpace = findCheck("double-space");
        PhraseRow warned = row("a  b", "a b", PhraseState::Translated, {4});
        warned.warnings = {{doubleSpace, "two spaces in a row where the original has none"}};
        // Both further rows are copies of the warned one, so each differs from it in a single
        // point: the accepted flag here, an added problem below.
        PhraseRow accepted = warned;
        accepted.warnings[0].accepted = true;
        PhraseRow both = warned;
        both.problems = {"line 1 has 66 characters"};
        model.setRows({warned, accepted, both});

        const auto data = [&](int r, int role) { return model.index(r, PhraseGridModel::Marks).data(role); };
        QCOMPARE(data(0, Qt::DisplayRole).toString(), QString::fromUtf8("⚠"));
        QCOMPARE(data(0, Qt::ForegroundRole).value<QBrush>().color(), onGrid(MaroonColour));
        QCOMPARE(data(0, Qt::ToolTipRole).toString(),
                 QString("Warning (double-space): two spaces in a row where the original has none"));
        QCOMPARE(data(1, Qt::DisplayRole).toString(), QString());
        QCOMPARE(data(1, Qt::ToolTipRole).toString(),
                 QString::fromUtf8("Warning (double-space): two spaces in a row where the original has none — "
                                   "accepted"));
        // With a problem and a warning on the same phrase the problem decides the colour, while
        // the tooltip lists both, the problem first.
        QCOMPARE(data(2, Qt::ForegroundRole).value<QBrush>().color(), onGrid(RedColour));
        QCOMPARE(data(2, Qt::ToolTipRole).toString(),
                 QString("line 1 has 66 characters\nWarning (double-space): two spaces in a row where the original "
                         "has none"));
        // An empty variant leaves the view its normal text colour: a warning does not colour the
        // lengths. Both rows have the length 4, so the red below comes from the problem and not
        // from the number.
        QCOMPARE(model.index(0, PhraseGridModel::Lengths).data(Qt::ForegroundRole), QVariant());
        QCOMPARE(model.index(2, PhraseGridModel::Lengths).data(Qt::ForegroundRole).value<QBrush>().color(),
                 onGrid(RedColour));
    }

    void followsTheRows()
    {
        PhraseGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows({row("a", "a", PhraseState::Untouched, {1}), row("b", "b", PhraseState::Untouched, {1})});
        // From two rows to three: the first row changes, the second stays and one is added, so the
        // model has to report both a change and an insertion correctly.
        model.setRows({row("c", "a", PhraseState::Translated, {1}), row("b", "b", PhraseState::Untouched, {1}),
                       row("d", "d", PhraseState::Untouched, {1})});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, PhraseGridModel::Translation).data().toString(), QString("c"));
        QCOMPARE(model.index(2, PhraseGridModel::Translation).data().toString(), QString("d"));
        // Shrinks from three rows to one and replaces the row that is left, then goes down to
        // none, the state after a clear.
        model.setRows({row("e", "e", PhraseState::Untouched, {1})});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, PhraseGridModel::Translation).data().toString(), QString("e"));
        model.setRows({});
        QCOMPARE(model.rowCount(), 0);
    }
};

} // namespace velmora

// Unlike a main() without a GUI, this one provides the application object whose palette onGrid()
// reads.
QTEST_MAIN(velmora::PhraseGridModelTest)
#include "phrase_grid_model_test.moc"
