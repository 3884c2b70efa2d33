#pragma once

// One change of one phrase as the history records it, and where it came from.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Phrase `index` of a script's phrase list went from `before` to `after`: its text
// without the entry's prefix, 8-bit, as the script holds it.
struct RecordedChange {
    size_t index = 0;
    std::string before;
    std::string after;

    bool operator==(const RecordedChange&) const = default;
};

enum class ChangeKind {
    Dialog,  // the Edit Phrase dialog's OK
    Replace, // Edit > Replace
    Revert,  // a phrase given its original back
    Rus,     // the turn from the game's font codes into Windows-1251 letters
    Apply,   // velmora apply
    Import,  // velmora import of an exchange file
    Fill,    // filled in from the translation memory
    Update,  // a newer game taken in
    Outside, // found in the file, explained by no record: another program, or a record lost
};

struct ChangeSource {
    ChangeKind kind = ChangeKind::Outside;
    // An import: the exchange file as it was named, the entry's line in it and the
    // entry's context ("intro.ovl:1").
    std::string file{};
    int line = 0;
    std::string context{};

    bool operator==(const ChangeSource&) const = default;
};

// "dialog", "replace", "revert", "rus", "apply", "import", "fill", "update", "outside".
[[nodiscard]] std::string_view changeKindName(ChangeKind kind);
[[nodiscard]] std::optional<ChangeKind> changeKindNamed(std::string_view name);

// The changes that take one phrase list's texts to another's, one per phrase whose
// text differs. Lists of one length are held index by index. Lists of different
// lengths (another program wrote another script under the name) are held index by
// index up to the shorter one, and each phrase past it counts as changed from an
// empty text (a phrase the later list adds) or to one (a phrase it lost).
[[nodiscard]] std::vector<RecordedChange> phraseDifferences(const std::vector<std::string>& before,
                                                            const std::vector<std::string>& after);

} // namespace velmora
