/*
 * Turns the script and folder arguments of a command into one list without repeats. collectScripts
 * works in two passes: it expands all arguments into a list of its own, then moves the scripts not
 * seen before to the caller's. An argument that names nothing ends the first pass, so the caller's
 * list is then unchanged. scriptArguments puts the default folder and the error message around it.
 */
#include "cli/script_arguments.h"

#include <QFileInfo>

#include <cstdio>
#include <set>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "workspace/canonical_paths.h"
#include "workspace/file_names.h"

namespace velmora {

std::optional<QString> collectScripts(const WorkspaceFolder& workspace, const QStringList& arguments,
                                      std::vector<ScriptFile>& scripts)
{
    std::vector<ScriptFile> named;
    for (const QString& argument : arguments) {
        // The path is resolved in the workspace only for these tests; the script keeps the path as
        // it was typed.
        const QFileInfo info(QString::fromLocal8Bit(workspace.path(argument.toLocal8Bit().toStdString()).c_str()));
        if (info.isDir()) {
            std::string folder = argument.toLocal8Bit().toStdString();
            if (folder.back() != '/')
                folder += '/';
            for (ScriptFile& script : scriptsOfFolder(folder, workspace))
                named.push_back(std::move(script));
        } else if (info.exists()) {
            named.push_back({argument.toLocal8Bit().toStdString(), info.fileName()});
        } else {
            return argument;
        }
    }
    std::set<QString> seen;
    CanonicalPaths canonical;
    for (ScriptFile& script : named) {
        const QString path = QString::fromLocal8Bit(workspace.path(script.path).c_str());
        // insert reports true only for a path not yet in the set, so the first spelling wins and
        // keeps its place: of "a" and then "./a", "a" stays. The set starts empty on each call, so
        // scripts already in the caller's list are not compared.
        if (seen.insert(canonical.ofFile(QFileInfo(path))).second)
            scripts.push_back(std::move(script));
    }
    return std::nullopt;
}

std::optional<int> scriptArguments(const WorkspaceFolder& workspace, QStringList& sources,
                                   std::vector<ScriptFile>& scripts)
{
    if (sources.isEmpty()) {
        if (auto missing = requireOldFolder(workspace))
            return *missing;
        sources.append(QString::fromLatin1(OldFolder.data(), qsizetype(OldFolder.size())));
    }
    if (auto missing = collectScripts(workspace, sources, scripts)) {
        std::fprintf(stderr, "velmora: %s: no such script or folder\n", qPrintable(*missing));
        return ExitFileProblem;
    }
    return std::nullopt;
}

} // namespace velmora
