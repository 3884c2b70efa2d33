#pragma once

// The editor's Saves in the phrases' history: the recorder the window gives its
// session. Each change is recorded with its kind as its source (dialog, replace,
// revert, rus), and the wait for another program's write is the window thread's.

#include "session/saved_changes.h"

namespace velmora {

[[nodiscard]] RecordNote recordEditorSave(const SavedChanges& saved);

} // namespace velmora
