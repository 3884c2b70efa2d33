#pragma once

// A translator's acceptances of warnings: "this phrase may end otherwise than its
// original". Each is kept with the phrase's text as it was accepted and lapses when
// the text changes. They are each translator's own, kept in the project database
// (a team shares PO files, not acceptances); everything that shows the checks takes
// them as a plain value, and what accepts one writes through CheckAcceptances.

#include <compare>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "workspace/result.h"

namespace velmora {

struct CheckAcceptance {
    std::string script; // the script's name in old/
    size_t index = 0;   // the phrase's index in its phrase list
    std::string check;  // the check's id
    std::string text;   // the phrase in readable letters (Windows-1251) when it was accepted

    auto operator<=>(const CheckAcceptance&) const = default;
};

using AcceptedChecks = std::set<CheckAcceptance>;

// The check `check` is accepted for phrase `index` of `script` while it reads `text`.
[[nodiscard]] bool isAccepted(const AcceptedChecks& accepted, std::string_view script, size_t index,
                              std::string_view check, std::string_view text);

// Where acceptances are kept.
class CheckAcceptances {
public:
    virtual ~CheckAcceptances() = default;

    // Keeps `acceptance`, in place of an earlier one of the same phrase and check;
    // the error when it cannot be kept.
    [[nodiscard]] virtual std::optional<FileError> accept(const CheckAcceptance& acceptance) = 0;
    // Every acceptance of the script `script`, lapsed ones among them.
    [[nodiscard]] virtual AcceptedChecks accepted(std::string_view script) const = 0;
};

// Acceptances held for the life of the object.
class MemoryAcceptances final : public CheckAcceptances {
public:
    [[nodiscard]] std::optional<FileError> accept(const CheckAcceptance& acceptance) override;
    [[nodiscard]] AcceptedChecks accepted(std::string_view script) const override;

private:
    AcceptedChecks kept_;
};

} // namespace velmora
