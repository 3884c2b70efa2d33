#pragma once

// Import: the translations of an exchange file committed to the scripts of old/,
// each exactly as OK of the Edit Phrase dialog commits it, each entry on its own, and
// each script saved once. A refused entry holds back no other: every entry the rules
// take is committed, the rest are refused one by one. It may run again on the same
// file: a translation the phrase holds already is counted and left, and one whose
// phrase changed after the export is refused rather than written over that work,
// unless the phrases' history (velmora.db) shows that an earlier import of the same
// entry wrote the phrase's text and nothing changed it since: a revision. A script
// with nothing new is not written.

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/translation_check.h"
#include "project/index_rows.h"
#include "session/check_acceptances.h"
#include "session/phrase_checks.h"
#include "session/script_change.h"

namespace velmora {

struct RefusedEntry {
    int fileLine = 0; // where the entry stands in the exchange file
    int index = -1;
    Refusal reason = Refusal::UnknownPhrase;
    std::string detail;
    QString file; // the exchange file, ExchangeEntry::file
};

// Typographic marks of a translation that took their plain forms, or a warning: of
// "#" and "@", or of a check the committed translation fails.
struct EntryNote {
    int fileLine = 0;
    int index = -1;
    std::string text;                // UTF-8, as every detail of the report
    const CheckRow* check = nullptr; // the check whose warning it is
    QString file;
};

// A phrase the Save changed, and the line of the entry that changed it; 0 where only
// the turn into Windows-1251 letters did.
struct ImportedChange {
    PhraseChange change;
    int fileLine = 0;
    QString file;
};

struct ScriptImport {
    QString script;
    int replaced = 0;       // phrases committed and saved, revisions apart
    int revised = 0;        // phrases an earlier import of the same entry had written, revised and saved
    int alreadyApplied = 0; // translations the phrases held already
    std::vector<RefusedEntry> refused;
    std::vector<EntryNote> notes;
    std::vector<ImportedChange> changes; // once saved: every phrase the Save changed
    // Once saved: the script's rows for the index, worked out where it was saved.
    std::optional<ScriptRows> rows;
    // The script could not be loaded, has an error, or Save did not write it: why.
    std::string failure;
    bool fileFailed = false; // the failure was the system's, not the script's

    // Nothing refused and nothing failed.
    [[nodiscard]] bool applied() const { return refused.empty() && failure.empty(); }
};

// An entry left out, named for the report.
struct SkippedEntry {
    QString script;
    int index = -1;
    int fileLine = 0;
    QString file;
};

struct ImportReport {
    std::vector<ScriptImport> scripts; // in the order the file first names them
    int untranslated = 0;              // entries with an empty translation
    int fuzzy = 0;                     // entries marked fuzzy, which are not imported
    std::vector<SkippedEntry> fuzzyEntries;
    // A script saved without its original kept in orig/: why, one line per script.
    std::vector<std::string> originalNotes;
    // velmora.db was damaged and set aside when the history was read: the one message.
    std::optional<std::string> historyLost;

    [[nodiscard]] bool allApplied() const;
};

// Works on the scripts of old/ in the working directory; a script about to be saved
// has its original kept in orig/ first, and every script that receives a translation
// has its font codes decoded first ("RUS"). An entry is current when its source is
// the phrase's original in orig/ (in any of its forms), or, where the export had no
// original, the phrase's text; without an original only the phrase's text in the
// form the export wrote it with `rus` or without counts. Whether the phrase changed
// since the export is told by the entry's records of it (ExportedPhrase, any one of
// them), or, in a file without one, by its source; a phrase that holds its original
// has not. A phrase changed since is revised when its last record in the workspace's
// history is an import of the same entry (its context, in the same exchange file as
// the entry's `file` names it) that wrote the text it holds; where no history can
// tell, it is refused with a hint. Standard input is no file of the workspace, so no
// earlier import is known as the same. A committed translation that fails a check's
// warning (not in `accepted`) is noted with the check's id; a warning never refuses.
// `jobs` scripts are imported at once; the report is the same for any number. The
// report keeps what each script's part of it says, never the script: `done` takes
// each script's part on the calling thread, in the order of the report, and may take
// its rows away; the report drops them after it.
[[nodiscard]] ImportReport importTranslations(const std::vector<ExchangeEntry>& entries, bool rus,
                                              const WorkspaceFolder& workspace = {},
                                              const AcceptedChecks& accepted = {}, int jobs = 1,
                                              const std::function<void(ScriptImport&)>& done = {});

} // namespace velmora
