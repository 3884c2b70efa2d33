#pragma once

// The look the two windows share: their fonts (the nearest this machine has where the
// original faces are missing) and their colours. The windows draw with the platform's
// palette, light or dark as the desktop is; every text colour, the state colours and
// the status tones among them, keeps a contrast of at least LeastContrast with what it
// stands on.

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace velmora {

// The hues the windows mean; each is shown as near to it as its background allows.
inline const QColor SilverColour(192, 192, 192);
inline const QColor BlueColour(0, 0, 255);
inline const QColor RedColour(255, 0, 0);
inline const QColor NavyColour(0, 0, 128);
inline const QColor MaroonColour(128, 0, 0);
inline const QColor GreenColour(0, 110, 0);
inline const QColor GreyColour(110, 110, 110);

// Text keeps at least this contrast with its background (level AA of the web's
// accessibility guidelines): readable for hours, in light palettes and in dark ones.
inline constexpr double LeastContrast = 4.5;

// The contrast of two colours, from 1 (the same) to 21 (black and white).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);
// `colour`, its lightness moved as little as will give it LeastContrast with `other`: a
// text colour made readable on its background, or a background behind its text.
[[nodiscard]] QColor readableAgainst(const QColor& colour, const QColor& other);
// The palette with each text role readable on the background it is drawn on; a
// selection's background gives way to its text, which the platform chose.
[[nodiscard]] QPalette readablePalette(QPalette palette);
// Every window of the application, message boxes included, draws with the platform's
// palette made readable.
void useReadablePalette();

// "MS Sans Serif", 11 pixels high: the default font of both windows.
[[nodiscard]] QFont formFont();
// "System", 13 pixels high, fixed pitch: the memo of the Edit Phrase dialog.
[[nodiscard]] QFont memoFont();

// Paints the widget's own background in `colour` rather than its parent's, with its
// text readable on it.
void fillBackground(QWidget& widget, const QColor& colour);
// The colour of a widget's text (a label's, a list's items'), as near to `colour` as
// its background allows.
void setTextColour(QWidget& widget, const QColor& colour);

} // namespace velmora
