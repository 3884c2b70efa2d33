#include "load/load_script.h"

#include "format/script_layout.h"
#include "load/disassembly_walk.h"
#include "workspace/file_names.h"
#include "workspace/report_error.h"
#include "workspace/script_file.h"

namespace velmora {

namespace {

void resetCounters(Workspace& ws)
{
    ws.TextLineCount = 0;
    ws.PhraseOffsets.clear();
    ws.AddressTable.clear();
    ws.ControlTrail.clear();
    ws.ErrorFlag = false;
    ws.NoCleanPending = false;
    ws.OffsetOverflow = false;
}

} // namespace

void ForgetScript(Workspace& ws)
{
    resetCounters(ws);
    ws.InputImage.clear();
    ws.Entries.clear();
    ws.TraceList.clear();
    ws.IsRaw = false;
    ws.HasMenu = false;
}

bool LoadImage(Workspace& ws, WindowPort& port, std::vector<uint8_t> image)
{
    resetCounters(ws);
    ws.InputImage = std::move(image);
    port.clearLog();
    ws.Entries.clear();
    port.phraseListChanged();
    ws.TraceList.clear();

    ws.IsRaw = !isCompiledScript(ws.InputImage);
    port.appendLog(ws.IsRaw ? "filetype=raw !!!" : "filetype=2");

    if (ws.IsRaw) {
        port.appendLog("Check OK!");
        ReadRawText(ws, port);
    } else {
        const LayoutReading reading = readScriptLayout(ws.InputImage);
        if (reading.check != HeaderCheck::Passed) {
            if (reading.damage)
                ReportDamage(ws, port, *reading.damage);
            port.appendLog("Check Encountered Error!");
            return false;
        }
        port.appendLog("Check OK!");
        WalkCompiledScript(ws, port, reading);
    }
    port.appendLog("text lines count=" + std::to_string(ws.TextLineCount));
    return true;
}

void LoadScript(Workspace& ws, WindowPort& port)
{
    Result<std::vector<uint8_t>> file = readScriptFile(ws.CurrentPath);
    if (!file.ok()) {
        ForgetScript(ws);
        ws.CurrentPath.clear();
        port.clearLog();
        port.phraseListChanged();
        const std::string message = "Cannot load " + file.error().message();
        port.appendLog(message);
        port.showMessage(message);
        return;
    }
    const bool checked = LoadImage(ws, port, std::move(file.value()));
    if (checked && ws.TraceMode) {
        if (auto error = writeTextLines(loadTracePath(ws.CurrentPath), ws.TraceList))
            port.showMessage("Cannot write the trace file " + error->message());
    }
}

} // namespace velmora
