/*
 * Builds the copy in memory, writes it, and writes the comparison file only when control bytes
 * differ. A walk fault does not stop the write; it only decides the outcome returned at the end.
 */
#include "write/generate_copy.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "workspace/file_names.h"
#include "workspace/script_file.h"
#include "write/game_copy.h"

namespace velmora {

namespace {

// The comparison file stands beside the copy: its last three characters become "err".
std::string comparisonPathFor(const std::string& copyPath)
{
    // "new/intro.ovl" gives "new/intro.err". The min keeps the subtraction from wrapping below
    // zero for a path shorter than three characters, which becomes just "err".
    return copyPath.substr(0, copyPath.size() - std::min<size_t>(3, copyPath.size())) + "err";
}

std::optional<FileError> ensureFolderOf(const std::string& path, const WorkspaceFolder& workspace)
{
    const QString folder = QFileInfo(QString::fromLocal8Bit(path.data(), qsizetype(path.size()))).path();
    return ensureFolder(folder.toLocal8Bit().toStdString(), workspace);
}

} // namespace

GenerateResult GenerateCopy(const Workspace& ws, WindowPort& port, const std::string& target)
{
    const auto failed = [&port](GenerateOutcome outcome, std::string reason) {
        port.showMessage(reason);
        return GenerateResult{outcome, std::move(reason)};
    };
    if (!ws.Loaded() || ws.InputImage.empty())
        return failed(GenerateOutcome::Refused, "No script is loaded, so there is nothing to generate.");
    const std::string copyPath = target.empty() ? generatedPath(ws.CurrentPath) : target;
    const std::string errPath = target.empty() ? comparisonPath(ws.CurrentPath) : comparisonPathFor(target);

    // The image has the full size of the script even after a fault, so it can still be written.
    const GameCopy copy = BuildGameCopy(ws, port);
    if (copy.fault)
        ReportWalkFault(port, *copy.fault);

    std::optional<FileError> error = ensureFolderOf(copyPath, ws.Folder);
    if (!error)
        error = writeFileAtomically(copyPath, copy.image, ws.Folder);
    if (error)
        return failed(GenerateOutcome::FileFailed, "Cannot write the game-ready copy " + error->message());
    // Matching comparisons are listed too, so a line's place in the file is the place of its
    // control byte in the walk.
    if (copy.mismatches > 0) {
        port.showMessage(CorruptedCopy);
        std::vector<std::string> lines;
        lines.reserve(copy.comparisons.size());
        for (const ControlComparison& comparison : copy.comparisons)
            lines.push_back(comparisonLine(comparison));
        if (auto failedFile = writeTextLines(errPath, lines, ws.Folder))
            return failed(GenerateOutcome::FileFailed, "Cannot write the comparison file " + failedFile->message());
    }
    // A fault outranks a mismatch: when both occur the comparison file is already written, but the
    // outcome is ScriptError.
    if (copy.fault)
        return {GenerateOutcome::ScriptError, "the copy met an error of the script (" + faultText(*copy.fault) + ")"};
    if (copy.mismatches > 0)
        return {GenerateOutcome::Mismatch, std::string(CorruptedCopy) + " The comparison is in " + errPath + "."};
    return {};
}

} // namespace velmora
