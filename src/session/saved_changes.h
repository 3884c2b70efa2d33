#pragma once

// What a Save of the editor hands to the phrases' history once the file is in place:
// every change done since the script was loaded or last saved, several commits of one
// phrase each on its own, all bearing the Save's time. The history is the project
// database's, a floor above the session, so the window gives the session its recorder
// (recordEditorSave of project/editor_records.h); a session given none records nothing.

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

#include "session/script_change.h"
#include "workspace/workspace_folder.h"

namespace velmora {

struct SavedChanges {
    WorkspaceFolder folder;            // whose old/ holds the script
    std::string script;                // its name in old/
    std::vector<PhraseChange> changes; // in the order they were made, each with its kind
    QDateTime time;                    // the Save's
};

// What became of the records, for the log and the status bar.
struct RecordNote {
    std::string notRecorded; // why the changes could not be recorded; empty when they were
    std::string historyLost; // a damaged database was set aside: the one message that says so
};

using SaveRecorder = std::function<RecordNote(const SavedChanges&)>;

} // namespace velmora
