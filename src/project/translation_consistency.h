#pragma once

// Consistency across the game, as two warnings: `inconsistent`, an original of one
// kind translated in more than one way, and `reused`, one translation of one kind
// given to different originals. Each is a group of phrases that the translator looks
// at once rather than a finding of one phrase: `velmora check` lists the groups, the
// editor's filter keeps the open script's phrases that stand in one. Kinds are kept
// apart as the fill keeps them: a menu item and a dialogue phrase may well differ.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "project/game_memory.h"

namespace velmora {

// The warnings' names, as `velmora check` gives them.
inline constexpr std::string_view InconsistentWarning = "inconsistent";
inline constexpr std::string_view ReusedWarning = "reused";

struct InconsistentGroup {
    PhraseKind kind = PhraseKind::Dialogue;
    std::string original;
    std::vector<TextUse> translations; // two or more, the most used first
};

struct ReusedGroup {
    PhraseKind kind = PhraseKind::Dialogue;
    std::string translation;
    std::vector<TextUse> originals; // two or more, the most used first
};

struct ConsistencyGroups {
    std::vector<InconsistentGroup> inconsistent; // in the order of their originals
    std::vector<ReusedGroup> reused;             // in the order of their translations

    [[nodiscard]] bool empty() const { return inconsistent.empty() && reused.empty(); }
};

// Every group of the game's translated phrases (by script and index), each once.
[[nodiscard]] ConsistencyGroups consistencyGroups(const std::vector<TranslatedPhrase>& phrases);

// The groups with a phrase of one of `scripts`.
[[nodiscard]] ConsistencyGroups groupsOfScripts(ConsistencyGroups groups, const std::set<std::string>& scripts);

// The open script's phrases that stand in a group of each warning, in list order.
struct ScriptConsistency {
    std::vector<size_t> inconsistent;
    std::vector<size_t> reused;
};
[[nodiscard]] ScriptConsistency openScriptConsistency(const GameMemory& memory);

} // namespace velmora
