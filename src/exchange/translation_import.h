#pragma once

// Import: the translations of an exchange file committed to the scripts of old/,
// each exactly as OK of the Edit Phrase dialog commits it, and each script saved
// once. A script with any refused entry is left as it was; every other script is
// written whole.

#include <QString>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/translation_check.h"

namespace velmora {

struct RefusedEntry {
    int fileLine = 0; // where the entry stands in the exchange file
    int index = -1;
    Refusal reason = Refusal::UnknownPhrase;
    std::string detail;
};

// Typographic marks of a translation that took their plain forms, or a warning.
struct EntryNote {
    int fileLine = 0;
    int index = -1;
    std::string text; // UTF-8, as every detail of the report
};

struct ScriptImport {
    QString script;
    int replaced = 0; // phrases committed and saved
    std::vector<RefusedEntry> refused;
    std::vector<EntryNote> notes;
    // The script could not be loaded, has an error, or Save did not write it: why.
    std::string failure;
    bool fileFailed = false; // the failure was the system's, not the script's

    [[nodiscard]] bool applied() const { return refused.empty() && failure.empty(); }
};

struct ImportReport {
    std::vector<ScriptImport> scripts; // in the order the file first names them
    int untranslated = 0;              // entries with an empty translation
    int fuzzy = 0;                     // entries marked fuzzy, which are not imported
    // A script saved without its original kept in orig/: why, one line per script.
    std::vector<std::string> originalNotes;

    [[nodiscard]] bool allApplied() const;
};

// Works on the scripts of old/ in the working directory; a script about to be saved
// has its original kept in orig/ first. With `rus`, every script
// that receives a translation has its font codes decoded first ("RUS"), and the
// sources are compared in that form, as the export wrote them with `rus`.
[[nodiscard]] ImportReport importTranslations(const std::vector<ExchangeEntry>& entries, bool rus);

} // namespace velmora
