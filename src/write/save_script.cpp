/*
 * Runs the refusals that need no work first, then rebuilds the script in memory, checks its size,
 * asks about a file changed on disk, and only then writes and loads again. A return before the
 * write leaves the target as it was. When tracing, the rebuild calls back before each body
 * instruction, which feeds the partial output and the trace lines.
 */
#include "write/save_script.h"

#include <QFile>

#include "format/trace_line.h"
#include "load/load_script.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

// The output built so far, before each body instruction, in a side file: a Save that
// goes wrong shows how far it came, and the script itself is never half written.
// The output only grows, so each step appends what is new since the last.
class PartialOutput {
public:
    PartialOutput(const std::string& path, const WorkspaceFolder& folder, WindowPort& port)
        : file_(QString::fromLocal8Bit(folder.path(path).c_str())), path_(path), port_(port)
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            giveUp();
    }

    // The output must never be shorter than at the last call, since the size is an unsigned
    // difference. With 100 bytes written and 130 now, the 30 bytes from index 100 are appended.
    void write(Bytes outputSoFar)
    {
        // A failed open or write closes the file, so later steps do nothing and the user sees one
        // message, not one per instruction.
        if (!file_.isOpen())
            return;
        const qint64 size = qint64(outputSoFar.size() - written_);
        if (file_.write(reinterpret_cast<const char*>(outputSoFar.data() + written_), size) != size || !file_.flush()) {
            giveUp();
            return;
        }
        written_ = outputSoFar.size();
    }

private:
    void giveUp()
    {
        // The error text is read before the close, because closing a QFile resets it.
        port_.showMessage("Cannot write the partial output " + path_ + ": " + file_.errorString().toStdString());
        file_.close();
    }

    QFile file_;
    std::string path_;
    WindowPort& port_;
    size_t written_ = 0;
};

// A file that cannot be read counts as changed, so the user is asked in that case too.
bool changedOnDisk(const Workspace& ws)
{
    Result<std::vector<uint8_t>> onDisk = readScriptFile(ws.CurrentPath, ws.Folder);
    return !onDisk.ok() || onDisk.value() != ws.InputImage;
}

RebuiltScript rebuildWithTrace(Workspace& ws, WindowPort& port, bool tracing)
{
    if (!tracing)
        return RebuildScript(ws, port);
    std::vector<std::string> trace;
    PartialOutput partial(savePartialPath(ws.CurrentPath), ws.Folder, port);
    RebuiltScript rebuilt = RebuildScript(ws, port, [&](uint32_t oldOffset, Bytes outputSoFar) {
        partial.write(outputSoFar);
        appendTraceLine(trace, oldOffset, ws.InputImage[oldOffset]);
    });
    // The trace is written even when the rebuild met a fault, and failing to write it only shows a
    // message: the Save goes on.
    if (auto error = writeTextLines(saveTracePath(ws.CurrentPath), trace, ws.Folder))
        port.showMessage("Cannot write the trace file " + error->message());
    return rebuilt;
}

// Shows `reason` and gives it back with the outcome: the box and the result say the same.
SaveResult notSaved(WindowPort& port, SaveOutcome outcome, std::string reason)
{
    port.showMessage(reason);
    return SaveResult{outcome, std::move(reason), std::nullopt};
}

} // namespace

SaveResult SaveScript(Workspace& ws, WindowPort& port, const SaveOptions& options)
{
    if (!ws.Loaded() || ws.InputImage.empty())
        return notSaved(port, SaveOutcome::Refused, "No script is loaded, so there is nothing to save.");
    if (ws.OffsetOverflow) {
        return notSaved(port, SaveOutcome::Refused,
                        "The edits would move an offset past FFFF, further than 16 bits can address. "
                        "The script was not saved.");
    }
    const std::string path = options.target.empty() ? ws.CurrentPath : options.target;
    // True for an empty target or one spelled exactly as CurrentPath. Only then is the disk
    // compared first and the script loaded again.
    const bool overLoadedScript = path == ws.CurrentPath;

    const RebuiltScript rebuilt = rebuildWithTrace(ws, port, options.trace == Trace::File);
    if (rebuilt.fault) {
        ReportWalkFault(port, *rebuilt.fault);
        port.appendLog("Save stopped: " + path + " was not written.");
        return SaveResult{SaveOutcome::ScriptError,
                          "Save stopped at an error of the script (" + faultText(*rebuilt.fault) + "): " + path +
                              " was not written",
                          std::nullopt};
    }
    // Exactly 65536 bytes still pass, as the last byte then lies at FFFF, the highest 16-bit
    // offset.
    if (rebuilt.image.size() > MaxScriptSize) {
        return notSaved(port, SaveOutcome::Refused,
                        "The saved script would have " + std::to_string(rebuilt.image.size()) +
                            " bytes, more than the " + std::to_string(MaxScriptSize) +
                            " bytes a script can have. The script was not saved.");
    }
    // Asked after the rebuild and the size check, so the user never confirms an overwrite that
    // would be refused anyway.
    if (overLoadedScript && changedOnDisk(ws) &&
        !port.confirm(path + " has changed on disk since it was loaded. Overwrite it with the edited script?"))
        return SaveResult{SaveOutcome::Declined, path + " changed on disk since it was loaded, and was kept",
                          std::nullopt};
    if (auto error = writeFileAtomically(path, rebuilt.image, ws.Folder))
        return notSaved(port, SaveOutcome::FileFailed, "Cannot save " + error->message());
    SaveResult saved;
    // The workspace must describe the file just written: its image is what the next Save compares
    // with the disk. After a Save to another target it still describes the loaded script, and
    // reload stays empty.
    if (overLoadedScript)
        saved.reload = LoadScript(ws, port, LoadOptions{.trace = options.trace});
    return saved;
}

} // namespace velmora
