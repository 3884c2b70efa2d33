#pragma once

// A dark desktop's palette, for the window tests and the pictures of the editor.

#include <QPalette>

namespace velmora::testing {

// A dark desktop's palette, as a dark theme of a Linux desktop gives it: its selection
// and its links are too light for their text until the windows make them readable.
inline QPalette darkPalette()
{
    QPalette dark;
    const auto set = [&](QPalette::ColorRole role, const char* colour) { dark.setColor(role, QColor(colour)); };
    set(QPalette::Window, "#31363b");
    set(QPalette::WindowText, "#eff0f1");
    set(QPalette::Base, "#232629");
    set(QPalette::AlternateBase, "#31363b");
    set(QPalette::Text, "#eff0f1");
    set(QPalette::Button, "#31363b");
    set(QPalette::ButtonText, "#eff0f1");
    set(QPalette::BrightText, "#ffffff");
    set(QPalette::Highlight, "#3daee9");
    set(QPalette::HighlightedText, "#eff0f1");
    set(QPalette::ToolTipBase, "#31363b");
    set(QPalette::ToolTipText, "#eff0f1");
    set(QPalette::PlaceholderText, "#7f8c8d");
    set(QPalette::Link, "#2980b9");
    set(QPalette::LinkVisited, "#7f8c8d");
    set(QPalette::Light, "#4f565d");
    set(QPalette::Midlight, "#41474d");
    set(QPalette::Mid, "#2c3034");
    set(QPalette::Dark, "#1d2023");
    set(QPalette::Shadow, "#141618");
    // Disabled controls: their text greyed, their backgrounds as they are.
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor("#6e7175"));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor("#6e7175"));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor("#6e7175"));
    return dark;
}

} // namespace velmora::testing
