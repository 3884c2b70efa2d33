/*
 * Draws a script's row as two lines, the name above and its progress text below, and measures rows
 * to hold both. The view's style first paints the row from an item whose text was emptied, then
 * paint() writes the two strings over it itself. The second line comes ready made from the item's
 * ProgressRole. Drawing and measuring take their smaller font from the same helper, so the size
 * asked for matches what is drawn.
 */
#include "app/script_list_delegate.h"

#include <QApplication>
#include <QPainter>

#include "app/focus_mark.h"

namespace velmora {

namespace {

QFont progressFont(const QFont& nameFont)
{
    QFont font = nameFont;
    font.setBold(false);
    // A font set in points reports a pixel size of -1 and gets 10 here. Otherwise one pixel less
    // than the name, down to 8: 13 gives 12, and 8 stays 8.
    font.setPixelSize(std::max(8, nameFont.pixelSize() > 0 ? nameFont.pixelSize() - 1 : 10));
    return font;
}

} // namespace

QString progressText(const TranslationProgress& progress)
{
    if (progress.translatable == 0)
        return "nothing to translate";
    return QString("%1 of %2 translated").arg(progress.translated).arg(progress.translatable);
}

void ScriptListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem name = option;
    initStyleOption(&name, index);
    const QString progress = index.data(ProgressRole).toString();
    const QFontMetrics nameMetrics(name.font);
    // The name keeps the first line; the selection's background covers both.
    QStyle* style = name.widget ? name.widget->style() : QApplication::style();
    // Left in place, the text would be drawn by the style too, under the two lines written below.
    name.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &name, painter, name.widget);

    const QRect area = option.rect.adjusted(3, 1, -2, -1);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(name.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    if (!progress.isEmpty()) {
        painter->setFont(progressFont(name.font));
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(area.adjusted(0, nameMetrics.height(), 0, 0), Qt::AlignLeft | Qt::AlignTop, progress);
    }
    painter->restore();
    paintFocusMark(*painter, option, index);
}

QSize ScriptListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem name = option;
    initStyleOption(&name, index);
    const QFontMetrics nameMetrics(name.font);
    const QFontMetrics progressMetrics(progressFont(name.font));
    const int width = std::max(nameMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                               progressMetrics.horizontalAdvance(index.data(ProgressRole).toString()));
    // paint() insets its area by 5 pixels across and 2 down, so Padding's 6 and the 3 here each
    // leave one to spare.
    return {width + Padding, nameMetrics.height() + progressMetrics.height() + 3};
}

} // namespace velmora
