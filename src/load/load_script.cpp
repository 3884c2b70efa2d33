/*
 * Loads a script into the workspace, from CurrentPath or from bytes in memory, and sums up the
 * outcome. The disk path reads the file and hands its bytes to the in-memory load, which clears
 * the previous script, tells raw from compiled, checks the header and runs the walk. A counting
 * wrapper around the window's port supplies the number of log lines. Errors in the script come
 * back as an outcome beside the counts of what was read.
 */
#include "load/load_script.h"

#include "format/hex_text.h"
#include "format/script_layout.h"
#include "load/disassembly_walk.h"
#include "workspace/file_names.h"
#include "workspace/log_line_count.h"
#include "workspace/report_error.h"
#include "workspace/script_file.h"

namespace velmora {

namespace {

// The image, the phrase list and the trace lines are not touched here; both callers clear or
// replace those themselves.
void resetCounters(Workspace& ws)
{
    ws.TextLineCount = 0;
    ws.PhraseOffsets.clear();
    ws.AddressTable.clear();
    ws.ControlTrail.clear();
    ws.PhraseLogLines.clear();
    ws.PhraseKinds.clear();
    ws.OffsetOverflow = false;
}

// The counts are read at the moment of the call, so it belongs after the walk. For a stopped load
// they cover the phrases read before the stop.
LoadResult counted(const Workspace& ws, const LogLineCount& port, LoadOutcome outcome,
                   std::optional<Damage> fault = std::nullopt)
{
    LoadResult result;
    result.logLines = port.lines();
    result.outcome = outcome;
    result.fault = std::move(fault);
    result.phrases = ws.Entries.size();
    result.textLines = ws.TextLineCount;
    return result;
}

} // namespace

std::string LoadResult::problem() const
{
    switch (outcome) {
    case LoadOutcome::Loaded:
    case LoadOutcome::RawText:
        return {};
    case LoadOutcome::Unreadable:
        return unreadable;
    case LoadOutcome::HeaderRefused:
        return "the header check failed";
    case LoadOutcome::Damaged:
    case LoadOutcome::ScriptError:
        break;
    }
    // Damaged and ScriptError share this ending; without a recorded place only the general
    // sentence is left.
    if (!fault)
        return "the load met an error";
    const auto kind = outcome == LoadOutcome::Damaged ? WalkFault::Kind::Damaged : WalkFault::Kind::ScriptError;
    return "the load met an error: " + faultText(WalkFault{kind, *fault});
}

// CurrentPath is kept; LoadScript clears it separately after a failed read.
void ForgetScript(Workspace& ws)
{
    resetCounters(ws);
    ws.InputImage.clear();
    ws.Entries.clear();
    ws.TraceList.clear();
    ws.IsRaw = false;
    ws.HasMenu = false;
}

LoadResult LoadImage(Workspace& ws, WindowPort& window, std::vector<uint8_t> image, const LoadOptions& asked)
{
    LoadOptions options = asked;
    // A window that keeps no log turns logging off for the walks too, whatever the caller asked.
    options.log = asked.log && window.keepsLog();
    LogLineCount port(window);
    resetCounters(ws);
    ws.InputImage = std::move(image);
    port.clearLog();
    ws.Entries.clear();
    // Told after the entries are gone, so that the window sees an empty list before the new
    // phrases arrive.
    port.phraseListChanged();
    ws.TraceList.clear();

    ws.IsRaw = !isCompiledScript(ws.InputImage);
    port.appendLog(ws.IsRaw ? "filetype=raw !!!" : "filetype=2");

    std::optional<WalkFault> stop;
    if (ws.IsRaw) {
        port.appendLog("Check OK!");
        ReadRawText(ws, port, options);
    } else {
        const LayoutReading reading = readScriptLayout(ws.InputImage);
        if (reading.check != HeaderCheck::Passed) {
            // The refused image stays in InputImage with an empty phrase list, and the "text lines
            // count" line is not logged.
            if (reading.damage)
                ReportDamage(port, *reading.damage);
            port.appendLog("Check Encountered Error!");
            return counted(ws, port, LoadOutcome::HeaderRefused, reading.damage);
        }
        port.appendLog("Check OK!");
        stop = WalkCompiledScript(ws, port, reading, options);
    }
    // This line is logged after a stopped walk as well, with the runs read so far.
    port.appendLog("text lines count=" + std::to_string(ws.TextLineCount));
    if (stop)
        return counted(ws, port,
                       stop->kind == WalkFault::Kind::Damaged ? LoadOutcome::Damaged : LoadOutcome::ScriptError,
                       stop->where);
    return counted(ws, port, ws.IsRaw ? LoadOutcome::RawText : LoadOutcome::Loaded);
}

LoadResult LoadScript(Workspace& ws, WindowPort& port, const LoadOptions& options)
{
    Result<std::vector<uint8_t>> file = readScriptFile(ws.CurrentPath, ws.Folder);
    if (!file.ok()) {
        ForgetScript(ws);
        ws.CurrentPath.clear();
        LogLineCount counting(port);
        counting.clearLog();
        counting.phraseListChanged();
        const std::string message = "Cannot load " + file.error().message();
        counting.appendLog(message);
        counting.showMessage(message);
        LoadResult result = counted(ws, counting, LoadOutcome::Unreadable);
        result.unreadable = message;
        return result;
    }
    LoadResult result = LoadImage(ws, port, std::move(file.value()), options);
    // A refused header leaves nothing traced, so no file is written. A damaged script still writes
    // its lines up to the fault.
    if (result.outcome != LoadOutcome::HeaderRefused && options.trace == Trace::File) {
        // A failed trace write only shows a message; the outcome of the load stands.
        if (auto error = writeTextLines(loadTracePath(ws.CurrentPath), ws.TraceList, ws.Folder))
            port.showMessage("Cannot write the trace file " + error->message());
    }
    return result;
}

LoadResult loadScriptAt(Workspace& ws, WindowPort& port, const std::string& path, const LoadOptions& options)
{
    ws.CurrentPath = path;
    return LoadScript(ws, port, options);
}

} // namespace velmora
