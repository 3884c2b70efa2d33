#pragma once

// The mark of the row the keyboard is on: a frame around the current row of the grid or
// the script list while that view has the focus, so that the translator sees where Enter
// and the arrow keys go.

#include <QStyledItemDelegate>

namespace velmora {

// Paints the part of the mark that falls in `index`'s cell, when its view has the focus
// and the cell is in the current row.
void paintFocusMark(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);

// The grid's cells, each painted as the style paints it, with the mark.
class FocusRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace velmora
