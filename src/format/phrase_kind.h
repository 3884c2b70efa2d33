#pragma once

// What kind of phrase an entry of the phrase list is. The loader tells it from where
// it found the text, once; it stays the entry's kind until the next load, however an
// edit moves the offsets. Body phrases and the lines of a raw text file hold lines as
// the Edit Phrase dialog does; a menu item has no line breaks at all (the menu writes
// every character as its own byte, so a line break would reach the game as 0x7F).

#include <cstdint>
#include <string_view>

namespace velmora {

enum class PhraseKind : uint8_t {
    Dialogue,     // a phrase of a text run
    AfterNoClean, // the first phrase after "wait_nocleen"
    MenuItem,     // the text of a menu item
    TextLine,     // a line of a raw text file
};

// "dialogue phrase", "menu item", ...: the words the exchange files use.
[[nodiscard]] constexpr std::string_view kindName(PhraseKind kind)
{
    switch (kind) {
    case PhraseKind::Dialogue:
        return "dialogue phrase";
    case PhraseKind::AfterNoClean:
        return "dialogue phrase after wait_nocleen";
    case PhraseKind::MenuItem:
        return "menu item";
    case PhraseKind::TextLine:
        return "text line";
    }
    return {};
}

[[nodiscard]] constexpr bool holdsLines(PhraseKind kind)
{
    return kind != PhraseKind::MenuItem;
}

[[nodiscard]] constexpr bool isBodyPhrase(PhraseKind kind)
{
    return kind == PhraseKind::Dialogue || kind == PhraseKind::AfterNoClean;
}

} // namespace velmora
