/*
 * Passes one Save of the editor to the history as a single-script record and turns the outcome
 * into a note for the window.
 */
#include "project/editor_records.h"

#include "project/phrase_history.h"

namespace velmora {

RecordNote recordEditorSave(const SavedChanges& saved)
{
    const ProjectOutcome outcome =
        recordSaves({savedScript(saved.script, saved.changes)}, saved.time,
                    ProjectOptions{.folder = saved.folder, .busyTimeoutMs = WindowBusyTimeoutMs});
    RecordNote note;
    if (outcome.historyLost)
        note.historyLost = *outcome.historyLost;
    // The two notes are independent. This one is set when the record was not made, and leaves the
    // saved script as it is.
    if (!outcome.done())
        note.notRecorded = outcome.reason +
                           "; the script is saved, and its changes will be recorded as changes "
                           "from outside once " +
                           std::string(ProjectDatabaseName) + " can be written";
    return note;
}

} // namespace velmora
