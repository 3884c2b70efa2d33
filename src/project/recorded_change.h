#pragma once

// One change of one phrase as the history records it, and where it came from.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/script_change.h"

namespace velmora {

struct ChangeSource {
    ChangeKind kind = ChangeKind::Outside;
    // An import: the exchange file as it was named, the entry's line in it and the
    // entry's context ("intro.ovl:1").
    std::string file{};
    int line = 0;
    std::string context{};

    bool operator==(const ChangeSource&) const = default;
};

// A source as the history's text shows it: "dialog", or for an import its file, the
// entry's line and its context, "import team.po:160 (intro.ovl:1)".
[[nodiscard]] std::string sourceDescription(const ChangeSource& source);

// The changes that take one phrase list's texts to another's, one per phrase whose
// text differs. Lists of one length are held index by index. Lists of different
// lengths (another program wrote another script under the name) are held index by
// index up to the shorter one, and each phrase past it counts as changed from an
// empty text (a phrase the later list adds) or to one (a phrase it lost).
[[nodiscard]] std::vector<PhraseChange> phraseDifferences(const std::vector<std::string>& before,
                                                          const std::vector<std::string>& after);

} // namespace velmora
