#include "exchange/game_fill.h"

#include "load/load_script.h"
#include "session/original_keeper.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace velmora {

namespace {

ScriptFill fillScript(const GameMemory& memory, const std::string& name, bool dryRun, const WorkspaceFolder& workspace,
                      OriginalKeeper& keeper)
{
    ScriptFill result;
    result.script = name;
    Workspace ws;
    ws.Folder = workspace;
    RecordingPort port;
    const LoadResult load = loadScriptAt(ws, port, std::string(OldFolder) + name);
    if (!load.complete()) {
        result.failure = load.outcome == LoadOutcome::Unreadable
                             ? load.problem()
                             : std::string("the script has an error, so Save would not write it");
        result.fileFailed = load.outcome == LoadOutcome::Unreadable;
        return result;
    }
    const std::optional<ScriptOriginal> original = readOriginal(name, workspace);
    FillPlan plan = planFill(memory, ws, original ? &*original : nullptr);
    result.undecided = std::move(plan.undecided);
    if (plan.edits.empty())
        return result;
    ChangeOutcome changed = changeScript(ws, fillRequest(plan));
    for (const CommitRefusal& refusal : changed.refusals)
        result.refused.push_back({plan.edits[refusal.edit].index, refusal.reason});
    result.filled = plan.edits.size() - changed.refusals.size();
    if (result.filled == 0 || dryRun)
        return result;
    (void)keeper.keep(name, ws.InputImage);
    const SaveResult saved = SaveScript(ws, port);
    if (saved.outcome != SaveOutcome::Saved) {
        result.failure = saved.reason;
        result.fileFailed = saved.outcome == SaveOutcome::FileFailed;
        result.filled = 0;
        return result;
    }
    result.changes = std::move(changed.changes);
    return result;
}

} // namespace

FillReport fillScripts(const GameMemory& memory, const std::vector<std::string>& names, bool dryRun,
                       const WorkspaceFolder& workspace)
{
    FillReport report;
    OriginalKeeper keeper([&report](const std::string& line) { report.originalNotes.push_back(line); }, workspace);
    for (const std::string& name : names) {
        if (memory.mayFill(name))
            report.scripts.push_back(fillScript(memory, name, dryRun, workspace, keeper));
    }
    return report;
}

} // namespace velmora
