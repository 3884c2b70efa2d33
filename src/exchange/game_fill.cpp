/*
 * Fills scripts from the game's memory and reports what became of each one. fillScripts picks the
 * scripts the memory can fill and hands them to forEachScript. For each of them fillScript loads
 * the script, plans the fills, commits them in memory and saves once. The kept originals and the
 * keeper are shared by all the jobs, while each script has a workspace of its own.
 */
#include "exchange/game_fill.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "load/load_script.h"
#include "project/kept_originals.h"
#include "session/original_keeper.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/script_jobs.h"
#include "workspace/silent_port.h"
#include "write/save_script.h"

namespace velmora {

namespace {

ScriptFill fillScript(const GameMemory& memory, const std::string& name, bool dryRun, const WorkspaceFolder& workspace,
                      const KeptOriginals& originals, OriginalKeeper& keeper)
{
    ScriptFill result;
    result.script = name;
    Workspace ws;
    ws.Folder = workspace;
    // The report says what happened: the log and the message boxes are for no one.
    SilentPort port;
    const LoadResult load = loadScriptAt(ws, port, std::string(OldFolder) + name);
    if (!load.complete()) {
        // An unreadable file is the system's failure and gives the loader's own reason; any other
        // incomplete load is put down to the script.
        result.failure = load.outcome == LoadOutcome::Unreadable
                             ? load.problem()
                             : std::string("the script has an error, so Save would not write it");
        result.fileFailed = load.outcome == LoadOutcome::Unreadable;
        return result;
    }
    const std::optional<ScriptOriginal> original = originals.read(name);
    FillPlan plan = planFill(memory, ws, original ? &*original : nullptr);
    // Moved out before the early return below, so a script with phrases to list but none to fill
    // still reports them.
    result.undecided = std::move(plan.undecided);
    if (plan.edits.empty())
        return result;
    ChangeOutcome changed = changeScript(ws, fillRequest(plan));
    // A refusal names its edit by position in the plan, which is turned into the phrase's index
    // here.
    for (const CommitRefusal& refusal : changed.refusals)
        result.refused.push_back({plan.edits[refusal.edit].index, refusal.reason});
    // With five edits and two refusals, three phrases count as filled. A dry run ends just below
    // with this count and with no changes listed.
    result.filled = plan.edits.size() - changed.refusals.size();
    if (result.filled == 0 || dryRun)
        return result;
    (void)keeper.keep(name, ws.InputImage);
    // The original is kept before this call, from the bytes as loaded; whether that succeeded does
    // not hold up the save.
    const SaveResult saved = SaveScript(ws, port);
    if (saved.outcome != SaveOutcome::Saved) {
        result.failure = saved.reason;
        result.fileFailed = saved.outcome == SaveOutcome::FileFailed;
        // Nothing reached the file, so the fills made in memory no longer count.
        result.filled = 0;
        return result;
    }
    result.changes = std::move(changed.changes);
    return result;
}

} // namespace

FillReport fillScripts(const GameMemory& memory, const std::vector<std::string>& names, bool dryRun,
                       const WorkspaceFolder& workspace, int jobs)
{
    FillReport report;
    // Told by the scripts as they are saved, several at once; said in their order.
    std::map<std::string, std::string> notes;
    OriginalKeeper keeper([&notes](const std::string& name, const std::string& line) { notes.emplace(name, line); },
                          workspace);
    const KeptOriginals originals(workspace);
    std::vector<std::string> filled;
    std::copy_if(names.begin(), names.end(), std::back_inserter(filled),
                 [&memory](const std::string& name) { return memory.mayFill(name); });
    forEachScript(
        filled, jobs,
        [&](const std::string& name) { return fillScript(memory, name, dryRun, workspace, originals, keeper); },
        [&report](const std::string&, ScriptFill fill) { report.scripts.push_back(std::move(fill)); });
    // Goes by the names as asked, since the map would give the notes in alphabetical order.
    for (const std::string& name : filled) {
        const auto told = notes.find(name);
        if (told != notes.end())
            report.originalNotes.push_back(told->second);
    }
    return report;
}

} // namespace velmora
