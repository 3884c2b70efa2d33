#pragma once

// Why a walk over a script (the load, Save or Generate) stopped. Each is reported
// as a script error.

#include <cstdint>
#include <optional>
#include <string>

#include "format/byte_cursor.h"
#include "format/script_layout.h"
#include "workspace/window_port.h"

namespace velmora {

struct WalkFault {
    enum class Kind {
        ScriptError,  // an unlisted sub-code, a run that begins with a control byte, a failed header check
        Damaged,      // a structure cut off by the end of the file, an offset outside it
        TablesDiffer, // Save needs other phrases or address words than the load recorded
    };
    Kind kind = Kind::ScriptError;
    Damage where; // the offset in the loaded script, and what was found there
};

// The box "Error" and the log line "ERROR", then a log line that says where.
void ReportWalkFault(WindowPort& port, const WalkFault& fault);

// "damaged at 0012: ...": the fault in words, for a result's reason.
[[nodiscard]] std::string faultText(const WalkFault& fault);

// Keeps the first fault of a walk; a walk stops once it holds one.
class FirstFault {
public:
    void set(WalkFault::Kind kind, uint32_t offset, std::string what)
    {
        if (!fault_)
            fault_ = WalkFault{kind, Damage{offset, std::move(what)}};
    }
    void set(const Damage& damage)
    {
        if (!fault_)
            fault_ = WalkFault{WalkFault::Kind::Damaged, damage};
    }
    [[nodiscard]] bool met() const { return fault_.has_value(); }
    [[nodiscard]] std::optional<WalkFault> take() { return std::move(fault_); }

private:
    std::optional<WalkFault> fault_;
};

// Save and Generate walk only a layout that passed the header check undamaged; any
// other is their fault before they step over anything.
[[nodiscard]] bool layoutIsWalkable(const LayoutReading& reading, FirstFault& fault);

} // namespace velmora
