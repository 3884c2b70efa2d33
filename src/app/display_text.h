#pragma once

// Phrase text on screen. The core holds 8-bit Windows-1251 text; a window shows each
// byte as one character and reads it back to the same byte, for every byte value:
// a byte whose character would not be seen (a control byte, the soft hyphen), or
// 0x98 which Windows-1251 leaves undefined, shows as a character of the private use
// area (U+E000 + the byte), so that it survives a trip through the Edit Phrase dialog. A character with no byte never
// gets into a phrase.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/new_text.h"

namespace velmora {

// How the phrase list and the log show a LineSeparator, which is not part of any line.
inline constexpr char16_t LineMark = u'\u21B5';

// One line of a phrase (it holds no LineSeparator), as the dialog shows it.
[[nodiscard]] QString displayLine(std::string_view bytes);
// An entry of the phrase list: its line breaks shown as LineMark.
[[nodiscard]] QString displayEntry(std::string_view entry);
// A phrase's text with each of its lines on a line of its own: what a cell cut short
// with "…" holds, for its tooltip.
[[nodiscard]] QString displayWholeText(std::string_view text);
// A line of the log pane: like an entry, with its tabs kept as tabs.
[[nodiscard]] QString displayLogLine(std::string_view line);

// The bytes of one line as the dialog shows it; nothing when a character has no byte
// a line may hold.
[[nodiscard]] std::optional<std::string> lineBytes(QStringView line);
[[nodiscard]] bool holdsCharacter(QChar character);

// Text typed, pasted or composed into the memo: new Windows-1251 text, which takes
// the plain forms of typographic marks and keeps out what the game's font has no
// letter for, the phrase's own bytes (`held`) kept as they were.
struct TypedText {
    QString text;        // what the memo inserts; its line breaks are '\n'
    NewText reports;     // what was replaced, and the "#"/"@" warning
    QStringList keptOut; // each character kept out once, in the order met
};

[[nodiscard]] TypedText typedText(QStringView typed, std::string_view held);

// The memo's lines as the dialog counts them: split at every line break, and a last
// empty line (text that ends in a line break) not counted.
[[nodiscard]] std::vector<QString> memoLines(QStringView text);

} // namespace velmora
