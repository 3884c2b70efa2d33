/*
 * Holds two columns of a table to a proportion of the width the other visible columns leave. Only
 * the first is sized here; the header's stretch mode gives the second the rest. A resize of the
 * viewport, seen by the event filter, applies the stored share, while a drag of the first column's
 * border comes in through the header's signal and changes it.
 */
#include "app/shared_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace velmora {

namespace {

// Neither column is squeezed to nothing by the other.
constexpr double LeastShare = 0.1;

} // namespace

SharedColumns::SharedColumns(QTableView& view, int first, int second)
    : QObject(&view), view_(view), first_(first), second_(second)
{
    QHeaderView& columns = *view_.horizontalHeader();
    columns.setSectionResizeMode(first_, QHeaderView::Interactive);
    columns.setSectionResizeMode(second_, QHeaderView::Stretch);
    view_.viewport()->installEventFilter(this);
    connect(&columns, &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { columnResized(column, newSize); });
}

void SharedColumns::setShare(double share)
{
    share_ = std::clamp(share, LeastShare, 1 - LeastShare);
    fit();
}

int SharedColumns::sharedWidth() const
{
    const QHeaderView& columns = *view_.horizontalHeader();
    int others = 0;
    for (int column = 0; column < columns.count(); ++column) {
        if (column != first_ && column != second_ && !columns.isSectionHidden(column))
            others += columns.sectionSize(column);
    }
    return view_.viewport()->width() - others;
}

void SharedColumns::fit()
{
    const int width = sharedWidth();
    if (width <= 0)
        return;
    // resizeSection() emits sectionResized before it returns. Without the flag the rounded width
    // would be read back as a new share: half of 301 is set as 151, which would turn 0.5 into
    // about 0.502.
    fitting_ = true;
    view_.horizontalHeader()->resizeSection(first_, std::max(1, int(width * share_ + 0.5)));
    fitting_ = false;
}

void SharedColumns::columnResized(int column, int newSize)
{
    if (fitting_ || column != first_)
        return;
    // The translator dragged the border: the two keep this proportion from now on.
    const int width = sharedWidth();
    if (width > 0)
        share_ = std::clamp(double(newSize) / width, LeastShare, 1 - LeastShare);
}

bool SharedColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_.viewport() && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
