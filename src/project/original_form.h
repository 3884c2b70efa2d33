#pragma once

// An original as the index keeps it worked out (original_form in velmora.db): its
// phrase list as the loader lists it, each phrase's kind, and the phrases that Save
// reads back otherwise than RUS leaves them. Its letters and its RUS form follow from
// the list, so they are worked out again on reading rather than kept twice; the three
// loads of orig/NAME that made it are not.

#include <optional>
#include <string>
#include <string_view>

#include "session/script_original.h"

namespace velmora {

[[nodiscard]] std::string originalForm(const ScriptOriginal& original);

// Nothing when `form` is not one that originalForm wrote: the original is then worked
// out from its file again. The outdated marks are not part of it.
[[nodiscard]] std::optional<ScriptOriginal> originalOfForm(std::string_view form);

} // namespace velmora
