/*
 * Puts a change's source into words and works out which phrases differ between two lists of texts.
 */
#include "project/recorded_change.h"

#include <algorithm>

namespace velmora {

std::string sourceDescription(const ChangeSource& source)
{
    std::string text(changeKindName(source.kind));
    if (source.kind == ChangeKind::Import)
        text += " " + source.file + ":" + std::to_string(source.line) + " (" + source.context + ")";
    return text;
}

std::vector<PhraseChange> phraseDifferences(const std::vector<std::string>& before,
                                            const std::vector<std::string>& after)
{
    std::vector<PhraseChange> changes;
    static const std::string none;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string& was = i < before.size() ? before[i] : none;
        const std::string& is = i < after.size() ? after[i] : none;
        // The length tests catch an empty phrase past the shorter list: from {a} to {a, ""}, index
        // 1 compares equal as text but still counts as a change.
        if (was != is || i >= before.size() || i >= after.size())
            changes.push_back({i, was, is, ChangeKind::Outside});
    }
    return changes;
}

} // namespace velmora
