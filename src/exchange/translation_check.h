#pragma once

// Whether a translation from an exchange file may replace its phrase: the source it
// was made from must still be the phrase's original or text, and the translation must
// fit Windows-1251. Everything else a phrase may hold is the commit rule's to say.

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/phrase_kind.h"

namespace velmora {

// Each refusal holds back its own entry only: the rest of the file is imported.
enum class Refusal {
    UnknownPhrase, // no such script in old/, or no phrase of that index
    Duplicate,     // the phrase has entries with different translations
    MergeConflict, // translations that msgcat joined, its mark of doubt taken off
    Stale,         // the source is no longer the phrase's original, nor its text
    // The phrase changed after the export, in the editor or by another import, and the
    // translation would overwrite that work.
    ChangedSinceExport,
    OutsideWindows1251, // a character the code page cannot hold
    NotInTheFont,       // a character the game's font would draw as another letter, or not at all
    NotTaken,           // the commit rule refused it: the detail says why
    // A cell a spreadsheet saved as the error value of a formula it took the text for.
    SpreadsheetError,
    // A source or a translation a spreadsheet read as a number or a date in the
    // phrase's original and saved in its own form of it ("007" as 7).
    SpreadsheetForm,
};

[[nodiscard]] std::string_view refusalReason(Refusal refusal);

// The refusal as a translator reads it: its reason and, where there is one, its
// detail: "changed since the export (the phrase now: ...)", "changed by a
// spreadsheet? the original is "007" ...".
[[nodiscard]] std::string refusalText(Refusal refusal, const std::string& detail);

struct ReadTranslation {
    // The dialog's lines, a last empty line for a line break that ends the text;
    // empty when refused.
    std::vector<std::string> lines;
    std::optional<Refusal> refusal;
    std::string detail; // which character
};

// `current` is the phrase's text in the form the export wrote it.
[[nodiscard]] bool sourceMatches(const QString& source, std::string_view current, PhraseKind kind);

// The bytes of a source as a phrase of this kind would hold them; nothing when no
// phrase of the kind can (a character outside Windows-1251, a menu item of two lines).
[[nodiscard]] std::optional<std::string> sourceText(const QString& source, PhraseKind kind);

[[nodiscard]] ReadTranslation readTranslation(const QString& translation);

// msgcat joins the different translations of an entry into one, each under a line
// "#-#-#-#-#  FILE (PROJECT)  #-#-#-#-#", and marks the entry fuzzy; a translation
// that still holds such a line once the mark is gone is no translation at all.
[[nodiscard]] bool isMergeConflict(const QString& translation);

} // namespace velmora
