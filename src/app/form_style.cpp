#include "app/form_style.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace velmora {

namespace {

// The first family of `families` this machine has; the system's own font of the kind
// when it has none of them.
QFont firstAvailable(const QStringList& families, QFontDatabase::SystemFont fallback, int pixelSize)
{
    const QStringList installed = QFontDatabase::families();
    QFont font = QFontDatabase::systemFont(fallback);
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font = QFont(family);
            break;
        }
    }
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont formFont()
{
    return firstAvailable({"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"}, QFontDatabase::GeneralFont, 11);
}

QFont memoFont()
{
    QFont font = firstAvailable({"Fixedsys", "Liberation Mono", "DejaVu Sans Mono", "Courier New"},
                                QFontDatabase::FixedFont, 13);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void fillBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

} // namespace velmora
