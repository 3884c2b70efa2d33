#pragma once

// Whether a translation from an exchange file may replace its phrase: the source it
// was made from must still be the phrase's text, and the translation must keep the
// Edit Phrase dialog's limits, fit Windows-1251 and leave the script's structure as
// it is.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "exchange/phrase_kind.h"

namespace velmora {

enum class Refusal {
    UnknownPhrase,       // no such script in old/, or no phrase of that index
    Duplicate,           // a second translation of the same phrase
    Stale,               // the script changed since the export
    TooManyLines,
    TooLong,
    OutsideWindows1251,  // a character the code page cannot hold
    ControlByte,         // a control byte where the phrase cannot hold it
    EmptyLine,           // a line break the script would read as the end of the text run
};

[[nodiscard]] std::string_view refusalReason(Refusal refusal);

struct CheckedTranslation {
    std::string text;  // the 8-bit text to commit, when not refused
    std::optional<Refusal> refusal;
    std::string detail;  // which line, which character
};

// `current` is the phrase's text in the form the export wrote it.
[[nodiscard]] bool sourceMatches(const QString& source, std::string_view current, PhraseKind kind);

[[nodiscard]] CheckedTranslation checkTranslation(const QString& translation, std::string_view current,
                                                  PhraseKind kind);

} // namespace velmora
