#include "project/recorded_change.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {

namespace {

// clang-format off
constexpr std::array<std::pair<ChangeKind, std::string_view>, 9> KindNames = {{
    {ChangeKind::Dialog,  "dialog"},
    {ChangeKind::Replace, "replace"},
    {ChangeKind::Revert,  "revert"},
    {ChangeKind::Rus,     "rus"},
    {ChangeKind::Apply,   "apply"},
    {ChangeKind::Import,  "import"},
    {ChangeKind::Fill,    "fill"},
    {ChangeKind::Update,  "update"},
    {ChangeKind::Outside, "outside"},
}};
// clang-format on

} // namespace

std::string_view changeKindName(ChangeKind kind)
{
    for (const auto& [named, name] : KindNames) {
        if (named == kind)
            return name;
    }
    return "outside";
}

std::optional<ChangeKind> changeKindNamed(std::string_view name)
{
    for (const auto& [kind, named] : KindNames) {
        if (named == name)
            return kind;
    }
    return std::nullopt;
}

std::vector<RecordedChange> phraseDifferences(const std::vector<std::string>& before,
                                              const std::vector<std::string>& after)
{
    std::vector<RecordedChange> changes;
    static const std::string none;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string& was = i < before.size() ? before[i] : none;
        const std::string& is = i < after.size() ? after[i] : none;
        if (was != is || i >= before.size() || i >= after.size())
            changes.push_back({i, was, is});
    }
    return changes;
}

} // namespace velmora
