/*
 * Outlines the current row of a focused view with dots, one cell at a time. The delegate lets the
 * style paint a cell, then adds that cell's share of the frame on top. Each cell of the row gets
 * top and bottom edges, and the outermost visible columns also get a side, so the pieces join into
 * one rectangle.
 */
#include "app/focus_mark.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace velmora {

namespace {

// The first and the last column as shown: the frame closes at the row's two ends.
std::pair<bool, bool> rowEnds(const QAbstractItemView& view, const QModelIndex& index)
{
    const auto* table = qobject_cast<const QTableView*>(&view);
    if (!table)
        return {true, true};
    const QHeaderView& columns = *table->horizontalHeader();
    int first = -1;
    int last = -1;
    // Sections are walked in the order shown, as a moved column keeps its logical number: logical
    // 2, 0, 1 from left to right with 1 hidden gives first 2 and last 0.
    for (int visual = 0; visual < columns.count(); ++visual) {
        const int logical = columns.logicalIndex(visual);
        if (columns.isSectionHidden(logical))
            continue;
        if (first < 0)
            first = logical;
        last = logical;
    }
    return {index.column() == first, index.column() == last};
}

} // namespace

void paintFocusMark(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // With no current index the row is -1, which no painted cell has, so nothing is drawn.
    if (!view || !view->hasFocus() || view->currentIndex().row() != index.row())
        return;
    const auto [first, last] = rowEnds(*view, index);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect cell = option.rect.adjusted(0, 0, -1, -1);
    painter.save();
    QPen pen(option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    pen.setWidth(1);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    if (first)
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
    if (last)
        painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.restore();
}

void FocusRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    paintFocusMark(*painter, option, index);
}

} // namespace velmora
