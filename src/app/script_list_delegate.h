#pragma once

// The script list's rows: the script's name, and under it in smaller letters how far
// it is translated, so that a long name is never cut to make room for the count.

#include <QStyledItemDelegate>

#include "session/phrase_states.h"

namespace velmora {

// "3 of 10 translated", or "nothing to translate": a script's count under its name, and
// in the status bar.
[[nodiscard]] QString progressText(const TranslationProgress& progress);

class ScriptListDelegate : public QStyledItemDelegate {
public:
    // The item data role that holds the second line ("3 of 10 translated").
    static constexpr int ProgressRole = Qt::UserRole + 1;
    // Beside the longer of the two lines, in pixels.
    static constexpr int Padding = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace velmora
