#pragma once

// The phrases of a loaded script as entries of an exchange file.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// The texts of the phrases as export writes them for a script without an original,
// and import compares them there: the entries' texts, with `rus` those still in the
// game's font codes turned as RUS turns them (a phrase already in Windows-1251 letters
// is not turned again).
[[nodiscard]] std::vector<std::string> exportedPhrases(const Workspace& workspace, bool rus);

// One entry per phrase of the loaded script, in list order, each with the fingerprint
// of the phrase as it is. Held against an original (see heldOriginal), the source is
// the original in readable letters and the translation the phrase where it is
// translated; without one, the source is the phrase (turned with `rus`) and there is
// no translation.
[[nodiscard]] std::vector<ExchangeEntry> exportScript(const Workspace& workspace, const QString& name, bool rus,
                                                      const ScriptOriginal* original);

struct ScriptFile {
    std::string path; // where it is read from
    QString name;     // what the entries call it: the file name, as import finds it in old/
};

// The scripts of a folder of the workspace in the order of the editor's file list;
// `folder` ends with "/".
[[nodiscard]] std::vector<ScriptFile> scriptsOfFolder(const std::string& folder, const WorkspaceFolder& workspace = {});

struct ExportResult {
    std::vector<ExchangeEntry> entries;  // unless they were taken script by script
    std::vector<std::string> unreadable; // the system's reasons
    std::vector<std::string> withErrors; // paths of scripts whose load stopped at an error
};

// Where each script's entries go instead of the result, for one exchange file made
// script by script: `write` makes them into their text of the file on the thread that
// exported them, and `take` gets each script's text on the calling thread, in the
// order of the scripts; take returning false exports no further script.
struct ScriptTexts {
    std::function<std::string(const std::vector<ExchangeEntry>& entries)> write;
    std::function<bool(std::string&& text)> take;
};

// Loads each script as the editor does and exports its phrases, in order, each held
// against orig/ + its name. A script whose load stopped at an error gives the phrases
// before it.
// Each script's path is named in the workspace, whose orig/ holds the originals.
// `jobs` scripts are loaded at once; the result is the same for any number. With
// `texts`, each script's entries go there as text, and none are kept.
[[nodiscard]] ExportResult exportScripts(const std::vector<ScriptFile>& scripts, bool rus,
                                         const WorkspaceFolder& workspace = {}, int jobs = 1,
                                         const ScriptTexts& texts = {});

} // namespace velmora
