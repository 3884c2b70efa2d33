/*
 * Supplies a table view with the text, tooltips, colours and alignment of each phrase row. Nothing
 * drawn is stored: data() picks by role, then by column, and works the answer out from rows_
 * through the helpers in the unnamed namespace. setRows() replaces the rows and announces each
 * change to the view, which then asks data() again.
 */
#include "app/phrase_grid_model.h"

#include <QBrush>
#include <QGuiApplication>

#include "app/display_text.h"
#include "app/form_style.h"

namespace velmora {

namespace {

constexpr char16_t ProblemMark = u'\u26A0';
constexpr char16_t NoCleanMark = u'~';

QString stateWord(PhraseState state)
{
    // The view carries its own length and need not end in a zero byte, so the size is passed
    // along.
    const std::string_view name = stateName(state);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// "dialogue", "menu item", "text line": the tooltip says the rest.
QString kindWord(PhraseKind kind)
{
    // Both dialogue kinds share one word here; their tooltip comes from kindDescription() instead.
    // A value outside the listed kinds ends in the empty string below.
    switch (kind) {
    case PhraseKind::Dialogue:
    case PhraseKind::AfterNoClean:
        return "dialogue";
    case PhraseKind::MenuItem:
        return "menu item";
    case PhraseKind::TextLine:
        return "text line";
    }
    return {};
}

// Lengths 12 and 30 read "12 · 30"; a row without lengths gives an empty cell.
QString lengthsText(const PhraseRow& row)
{
    QStringList lengths;
    for (size_t length : row.lineLengths)
        lengths.append(QString::number(length));
    return lengths.join(u" \u00B7 ");
}

// "Warning (end-punctuation): ends without punctuation ... - accepted"
QString warningText(const CheckFinding& warning)
{
    // Both values go in with one arg() call, so a percent sign and digit inside either of them is
    // not taken for a place marker.
    const QString text = QString("Warning (%1): %2")
                             .arg(QString::fromLatin1(warning.check->id.data(), qsizetype(warning.check->id.size())),
                                  QString::fromStdString(warning.message));
    return warning.accepted ? text + " \u2014 accepted" : text;
}

QString toolTip(const PhraseRow& row, int column)
{
    switch (column) {
    case PhraseGridModel::Marks: {
        QStringList notes;
        if (row.noClean)
            notes.append("The phrase after wait_nocleen: the screen is not cleared before it.");
        for (const std::string& problem : row.problems)
            notes.append(QString::fromUtf8(problem.data(), qsizetype(problem.size())));
        for (const CheckFinding& warning : row.warnings)
            notes.append(warningText(warning));
        return notes.join(u'\n');
    }
    case PhraseGridModel::Original:
        return row.original ? displayWholeText(*row.original)
                            : QString("No original in orig/ to hold the phrase against.");
    case PhraseGridModel::Translation:
        return displayWholeText(row.text);
    case PhraseGridModel::Kind:
        return QString::fromStdString(kindDescription(row.kind));
    // Index, Lengths and State have no tooltip.
    default:
        return {};
    }
}

// The mark's colour: red for a problem, maroon for warnings alone.
QColor markColour(const PhraseRow& row)
{
    // A row without problems gets maroon even when it has no warnings, so a lone "~" is maroon
    // too.
    return row.problems.empty() ? MaroonColour : RedColour;
}

QColor stateHue(PhraseState state)
{
    switch (state) {
    case PhraseState::Translated:
        return GreenColour;
    case PhraseState::Decoded:
        return NavyColour;
    case PhraseState::Untouched:
        return GreyColour;
    case PhraseState::Outdated:
    case PhraseState::Unknown:
        break;
    }
    return MaroonColour;
}

// A colour of the grid's text, readable on the grid as the palette paints it.
QBrush gridText(const QColor& hue)
{
    // The palette is read at each call, so new colours of the application are followed at the next
    // paint.
    return readableAgainst(hue, QGuiApplication::palette().color(QPalette::Base));
}

} // namespace

int PhraseGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PhraseGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PhraseGridModel::data(const QModelIndex& index, int role) const
{
    // This refuses an index that is invalid, belongs to another model or lies outside the present
    // rows and columns, so the access to rows_ below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PhraseRow& row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Index:
            return index.row();
        case Marks: {
            QString marks;
            // Both marks can stand in one cell, the problem mark first.
            if (row.marked())
                marks += QChar(ProblemMark);
            if (row.noClean)
                marks += QChar(NoCleanMark);
            return marks;
        }
        case Original:
            return row.original ? displayEntry(*row.original) : QString(QChar(u'\u2014'));
        case Translation:
            return displayEntry(row.text);
        case Lengths:
            return lengthsText(row);
        case State:
            return stateWord(row.state);
        case Kind:
            return kindWord(row.kind);
        }
        break;
    case Qt::ToolTipRole:
        return toolTip(row, index.column());
    case Qt::ForegroundRole:
        if (index.column() == State)
            return gridText(stateHue(row.state));
        if (index.column() == Marks)
            return gridText(markColour(row));
        // Any problem of the row turns its lengths red; warnings alone leave them in the view's
        // own colour.
        if (index.column() == Lengths && !row.problems.empty())
            return gridText(RedColour);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Index || index.column() == Lengths)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

QVariant PhraseGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class numbers vertical headers from 1, while the Index column counts from 0.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Index:
        return "#";
    case Marks:
        return "!";
    case Original:
        return "Original";
    case Translation:
        return "Translation";
    case Lengths:
        return "Lengths";
    case State:
        return "State";
    case Kind:
        return "Kind";
    }
    return {};
}

void PhraseGridModel::setRows(std::vector<PhraseRow> rows)
{
    // Rows that stay keep the view's selection and current row: a commit or "RUS" must
    // not lose the translator's place.
    const int shown = int(rows_.size());
    // From 5 rows to 3, rows 3 and 4 are removed and 0 to 2 overwritten; from 3 to 5, rows 0 to 2
    // are overwritten and 3 and 4 inserted.
    const int wanted = int(rows.size());
    if (wanted < shown) {
        // The change of rows_ must stand between the begin and end calls, as the view reads
        // rowCount() around them.
        beginRemoveRows({}, wanted, shown - 1);
        rows_.resize(size_t(wanted));
        endRemoveRows();
    }
    const int kept = std::min(shown, wanted);
    std::move(rows.begin(), rows.begin() + kept, rows_.begin());
    // With no row kept, the last index would be row -1, so nothing is announced.
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, ColumnCount - 1));
    // `shown` is still the count from before any removal, so a list that shrank never gets here.
    if (wanted > shown) {
        beginInsertRows({}, shown, wanted - 1);
        std::move(rows.begin() + shown, rows.end(), std::back_inserter(rows_));
        endInsertRows();
    }
}

} // namespace velmora
