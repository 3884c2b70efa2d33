#pragma once

// The consistency warnings of `velmora check` (translation_consistency.h): the groups
// of the game that hold a checked script's phrase, as text and as JSON.

#include <QJsonObject>

#include <string>
#include <vector>

#include "project/translation_consistency.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// The groups with a phrase of the scripts `names` of old/, from the whole game's
// translations as the index holds them: the caller brings it up to date first. None
// when no script of old/ is named.
[[nodiscard]] ConsistencyGroups checkedConsistency(const WorkspaceFolder& workspace,
                                                   const std::vector<std::string>& names);

// {"inconsistent": [{"kind", "original", "translations": [{"text", "count", "phrases":
// [{"script", "index"}]}]}], "reused": [{"kind", "translation", "originals": [...]}]},
// texts in the JSON form of 8-bit text.
[[nodiscard]] QJsonObject consistencyJson(const ConsistencyGroups& groups);

// Each group once, on standard output; nothing when there is none.
void printConsistency(const ConsistencyGroups& groups);

} // namespace velmora
