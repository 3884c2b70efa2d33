#pragma once

// OK of the Edit Phrase dialog: the new text replaces the entry being edited, and
// every offset that points past the phrase moves by the change in its length, so
// that Save writes a consistent script however many phrases were committed.

#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace velmora {

inline constexpr int MaxPhraseLines = 3;
inline constexpr size_t MaxLineLength = 65;

// The dialog's lines 1 to 3 joined by LineSeparator; later lines are dropped.
[[nodiscard]] std::string joinPhraseLines(const std::vector<std::string>& lines);

// The entry's text split at LineSeparator into the dialog's lines: a separator at the
// very end adds no line, and an empty text gives none.
[[nodiscard]] std::vector<std::string> splitPhraseLines(const std::string& text);

// Commits `text` to the entry at EditIndex, with the mark that NoCleanPending holds.
// W(0) never moves (its low byte marks a compiled script). A word moved onto 0xFFFF
// or past the 16-bit range sets OffsetOverflow, which makes Save refuse.
void CommitPhrase(Workspace& workspace, const std::string& text);

} // namespace velmora
