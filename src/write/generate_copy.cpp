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
    return copyPath.substr(0, copyPath.size() - std::min<size_t>(3, copyPath.size())) + "err";
}

std::optional<FileError> ensureFolderOf(const std::string& path)
{
    const QString folder = QFileInfo(QString::fromLocal8Bit(path.data(), qsizetype(path.size()))).path();
    return ensureFolder(folder.toLocal8Bit().toStdString());
}

} // namespace

GenerateOutcome GenerateCopy(Workspace& ws, WindowPort& port, const std::string& target)
{
    if (!ws.Loaded() || ws.InputImage.empty()) {
        port.showMessage("No script is loaded, so there is nothing to generate.");
        return GenerateOutcome::Refused;
    }
    const std::string copyPath = target.empty() ? generatedPath(ws.CurrentPath) : target;
    const std::string errPath = target.empty() ? comparisonPath(ws.CurrentPath) : comparisonPathFor(target);
    ws.ErrorFlag = false;

    const GameCopy copy = BuildGameCopy(ws, port);
    if (copy.fault)
        ReportWalkFault(ws, port, *copy.fault);

    std::optional<FileError> error = ensureFolderOf(copyPath);
    if (!error)
        error = writeFileAtomically(copyPath, copy.image);
    if (error) {
        port.showMessage("Cannot write the game-ready copy " + error->message());
        return GenerateOutcome::FileFailed;
    }
    if (copy.mismatches > 0) {
        port.showMessage("Generated file is corrupted!");
        std::vector<std::string> lines;
        lines.reserve(copy.comparisons.size());
        for (const ControlComparison& comparison : copy.comparisons)
            lines.push_back(comparisonLine(comparison));
        if (auto failed = writeTextLines(errPath, lines)) {
            port.showMessage("Cannot write the comparison file " + failed->message());
            return GenerateOutcome::FileFailed;
        }
    }
    if (copy.fault)
        return GenerateOutcome::ScriptError;
    return copy.mismatches > 0 ? GenerateOutcome::Mismatch : GenerateOutcome::Generated;
}

} // namespace velmora
