/*
 * Picks fonts by what is installed and shifts colours until text can be read. The colour functions
 * rest on one test: contrastRatio compares two luminances, and readableAgainst leaves a passing
 * colour alone or has movedUntilReadable search the nearby lightnesses, remembering the answer.
 * The palette and widget functions apply that test role by role to the active and inactive groups,
 * leaving disabled text as it was. The application palette is to be set before widgets take
 * colours from it.
 */
#include "app/form_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <cmath>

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
    // Set after the search, since a match replaces the whole font and would lose an earlier size.
    font.setPixelSize(pixelSize);
    return font;
}

// The relative luminance of sRGB colours.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // Alpha plays no part, so a half-transparent colour is judged as if it were opaque.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The colour groups whose text is read: disabled controls say by their grey that they
// take no input.
constexpr QPalette::ColorGroup ReadGroups[] = {QPalette::Active, QPalette::Inactive};

// Each text role with the background it is drawn on.
struct TextOnBackground {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};
constexpr TextOnBackground TextRoles[] = {
    {QPalette::WindowText, QPalette::Window},    {QPalette::Text, QPalette::Base},
    {QPalette::ButtonText, QPalette::Button},    {QPalette::ToolTipText, QPalette::ToolTipBase},
    {QPalette::PlaceholderText, QPalette::Base}, {QPalette::Link, QPalette::Base},
    {QPalette::LinkVisited, QPalette::Base},     {QPalette::BrightText, QPalette::Button},
};

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter one goes on top, so argument order does not matter; 0.05 keeps black from
    // dividing by zero. White and black give 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

namespace {

QColor movedUntilReadable(const QColor& colour, const QColor& other)
{
    const QColor hsl = colour.toHsl();
    for (int step = 1; step <= 255; ++step) {
        // Darker is tried before lighter at each distance, so it wins a tie. From lightness 250,
        // step 6 tries 244 and skips 256.
        for (const int lightness : {hsl.lightness() - step, hsl.lightness() + step}) {
            if (lightness < 0 || lightness > 255)
                continue;
            const QColor moved = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, colour.alpha()).toRgb();
            if (contrastRatio(moved, other) >= LeastContrast)
                return moved;
        }
    }
    // Black or white passes against any colour.
    return contrastRatio(Qt::black, other) >= contrastRatio(Qt::white, other) ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

QColor readableAgainst(const QColor& colour, const QColor& other)
{
    // Pure blue has luminance 0.0722: on white 1.05 / 0.1222 is about 8.6 and it stays, on black
    // 0.1222 / 0.05 is about 2.4 and it is moved.
    if (contrastRatio(colour, other) >= LeastContrast)
        return colour;
    // The grid asks for its few colours for every cell it paints: each pair is worked out once.
    static QHash<quint64, QRgb> known;
    // The colour to move fills the high half and the fixed one the low half, because the same two
    // swapped are a different question. The table has no lock, so callers must share one thread.
    const quint64 pair = (quint64(colour.rgba()) << 32) | other.rgba();
    auto found = known.constFind(pair);
    if (found == known.constEnd())
        found = known.insert(pair, movedUntilReadable(colour, other).rgba());
    return QColor::fromRgba(*found);
}

QPalette readablePalette(QPalette palette)
{
    for (const QPalette::ColorGroup group : ReadGroups) {
        for (const TextOnBackground& role : TextRoles)
            palette.setColor(group, role.text,
                             readableAgainst(palette.color(group, role.text), palette.color(group, role.background)));
        palette.setColor(group, QPalette::Highlight,
                         readableAgainst(palette.color(group, QPalette::Highlight),
                                         palette.color(group, QPalette::HighlightedText)));
    }
    return palette;
}

void useReadablePalette()
{
    QApplication::setPalette(readablePalette(QApplication::palette()));
}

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
    // Without a group this sets the disabled background too, while the text below is adjusted for
    // the read groups alone.
    palette.setColor(QPalette::Window, colour);
    for (const QPalette::ColorGroup group : ReadGroups)
        palette.setColor(group, QPalette::WindowText,
                         readableAgainst(palette.color(group, QPalette::WindowText), colour));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : ReadGroups) {
        // Each role is measured against its own background, so one colour may end as two shades.
        // The widget's current Window colour counts here, so a fillBackground belongs before this
        // call.
        palette.setColor(group, QPalette::WindowText, readableAgainst(colour, palette.color(group, QPalette::Window)));
        palette.setColor(group, QPalette::Text, readableAgainst(colour, palette.color(group, QPalette::Base)));
    }
    widget.setPalette(palette);
}

} // namespace velmora
