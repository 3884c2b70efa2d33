/*
 * Keeps acceptances in a set and finds them by exact match of all four fields, so one stops
 * counting while the phrase's text differs.
 */
#include "session/check_acceptances.h"

#include <algorithm>

namespace velmora {

bool isAccepted(const AcceptedChecks& accepted, std::string_view script, size_t index, std::string_view check,
                std::string_view text)
{
    return accepted.contains(CheckAcceptance{std::string(script), index, std::string(check), std::string(text)});
}

std::optional<FileError> MemoryAcceptances::accept(const CheckAcceptance& acceptance)
{
    // The text is part of the set's key, so insert() alone would leave the earlier acceptance
    // beside the new one.
    std::erase_if(kept_, [&](const CheckAcceptance& kept) {
        return kept.script == acceptance.script && kept.index == acceptance.index && kept.check == acceptance.check;
    });
    kept_.insert(acceptance);
    return std::nullopt;
}

AcceptedChecks MemoryAcceptances::accepted(std::string_view script) const
{
    AcceptedChecks ofScript;
    std::copy_if(kept_.begin(), kept_.end(), std::inserter(ofScript, ofScript.end()),
                 [&](const CheckAcceptance& kept) { return kept.script == script; });
    return ofScript;
}

} // namespace velmora
