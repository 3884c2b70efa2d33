#pragma once

// What kind of phrase an entry of the phrase list is, and the limit a translation of
// it must keep. Body phrases and the lines of a raw text file hold lines as the Edit
// Phrase dialog does; a menu item has no line breaks at all (the menu writes every
// character as its own byte, so a line break would reach the game as byte 0x7F).

#include <cstddef>
#include <string>
#include <string_view>

#include "workspace/workspace.h"

namespace velmora {

enum class PhraseKind {
    Dialogue,     // a phrase of a text run
    AfterNoClean, // the first phrase after "wait_nocleen"
    MenuItem,     // the text of a menu item
    TextLine,     // a line of a raw text file
};

// Of a script as loaded: commits may move the offsets that tell a menu item apart.
[[nodiscard]] PhraseKind phraseKindOf(const Workspace& workspace, size_t index);

// "dialogue phrase", "menu item", ...: the words the exchange files use.
[[nodiscard]] std::string_view kindName(PhraseKind kind);

[[nodiscard]] inline bool holdsLines(PhraseKind kind)
{
    return kind != PhraseKind::MenuItem;
}

[[nodiscard]] inline bool isBodyPhrase(PhraseKind kind)
{
    return kind == PhraseKind::Dialogue || kind == PhraseKind::AfterNoClean;
}

[[nodiscard]] int maxLinesOf(PhraseKind kind);

// "at most 3 lines of at most 65 characters", or "1 line of at most 65 characters".
[[nodiscard]] std::string limitText(PhraseKind kind);

} // namespace velmora
