#pragma once

// The commit of an edit: the new text replaces one entry, and every offset that
// points past the phrase moves by the change in its length, so that Save writes a
// consistent script however many phrases were committed. Whether a text may be
// committed at all is the one change's to say (session/script_change.h).

#include <string>
#include <string_view>
#include <vector>

#include "workspace/workspace.h"

namespace velmora {

inline constexpr int MaxPhraseLines = 3;
inline constexpr size_t MaxLineLength = 65;

// The dialog's lines joined by LineSeparator. A last empty line stands for a line
// break at the end of the text.
[[nodiscard]] std::string joinPhraseLines(const std::vector<std::string>& lines);

// The entry's text split at LineSeparator into the dialog's lines, so that
// joinPhraseLines gives the text back: a separator at the very end gives a last empty
// line, and an empty text gives none.
[[nodiscard]] std::vector<std::string> splitPhraseLines(std::string_view text);

// Commits `text` to the entry at `index` (which must exist), keeping the entry's
// "[~~~]" mark. W(0) never moves (its low byte marks a compiled script). A word moved
// onto 0xFFFF or past the 16-bit range sets OffsetOverflow, which makes Save refuse.
// Returns the change in the phrase's length.
int CommitPhrase(Workspace& workspace, size_t index, std::string_view text);

} // namespace velmora
