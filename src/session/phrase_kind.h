#pragma once

// The kind of an entry as the load found it, and the limit a translation of it must
// keep.

#include <cstddef>
#include <string>

#include "format/phrase_kind.h"
#include "workspace/workspace.h"

namespace velmora {

// The kind the load found for entry `index`, which must exist.
[[nodiscard]] inline PhraseKind phraseKindOf(const Workspace& workspace, size_t index)
{
    return workspace.PhraseKinds[index];
}

[[nodiscard]] int maxLinesOf(PhraseKind kind);

// "at most 3 lines of at most 65 characters", or "1 line of at most 65 characters".
[[nodiscard]] std::string limitText(PhraseKind kind);

// What the editor says of a phrase of `kind`: "dialogue phrase: 3 lines of at most 65
// characters", "menu item: 1 line of at most 65 characters".
[[nodiscard]] std::string kindDescription(PhraseKind kind);

} // namespace velmora
