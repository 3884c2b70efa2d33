#pragma once

// Whether a translation from an exchange file may replace its phrase: the source it
// was made from must still be the phrase's text, and the translation must fit
// Windows-1251. Everything else a phrase may hold is the commit rule's to say.

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/phrase_kind.h"

namespace velmora {

enum class Refusal {
    UnknownPhrase,      // no such script in old/, or no phrase of that index
    Duplicate,          // a second translation of the same phrase
    Stale,              // the script changed since the export
    OutsideWindows1251, // a character the code page cannot hold
    NotInTheFont,       // a character the game's font would draw as another letter, or not at all
    NotTaken,           // the commit rule refused it: the detail says why
};

[[nodiscard]] std::string_view refusalReason(Refusal refusal);

struct ReadTranslation {
    // The dialog's lines, a last empty line for a line break that ends the text;
    // empty when refused.
    std::vector<std::string> lines;
    std::optional<Refusal> refusal;
    std::string detail; // which character
};

// `current` is the phrase's text in the form the export wrote it.
[[nodiscard]] bool sourceMatches(const QString& source, std::string_view current, PhraseKind kind);

[[nodiscard]] ReadTranslation readTranslation(const QString& translation);

} // namespace velmora
