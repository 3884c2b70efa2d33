#pragma once

// The look the two windows share: their fonts (the nearest this machine has where the
// original faces are missing) and their colours.

#include <QColor>
#include <QFont>

class QWidget;

namespace velmora {

inline const QColor LavenderColour(221, 184, 248); // the phrase list and the memo
inline const QColor SilverColour(192, 192, 192);
inline const QColor BlueColour(0, 0, 255);
inline const QColor RedColour(255, 0, 0);
inline const QColor NavyColour(0, 0, 128);
inline const QColor MaroonColour(128, 0, 0);

// "MS Sans Serif", 11 pixels high: the default font of both windows.
[[nodiscard]] QFont formFont();
// "System", 13 pixels high, fixed pitch: the memo of the Edit Phrase dialog.
[[nodiscard]] QFont memoFont();

// Paints the widget's own background in `colour` rather than its parent's.
void fillBackground(QWidget& widget, const QColor& colour);
// Sets the colour of a widget's text (a label's, a list's items').
void setTextColour(QWidget& widget, const QColor& colour);

} // namespace velmora
