/*
 * Ties the file arguments of a command to the workspace's folders: which of them are scripts of
 * old/, which folder --from means, and which original a file is held against. OldScripts does the
 * matching by folder identity: it resolves old/ once when it is made, and nameOf then compares
 * each file's folder with that result. Names are converted between QString and the local 8-bit
 * encoding wherever Qt meets the workspace's own types.
 */
#include "cli/original_arguments.h"

#include <QFileInfo>

#include <cstdio>

#include "cli/file_arguments.h"
#include "workspace/canonical_paths.h"
#include "workspace/file_names.h"

namespace velmora {

std::string oldScriptName(const WorkspaceFolder& workspace, const QString& file)
{
    return OldScripts(workspace).nameOf(file);
}

OldScripts::OldScripts(const WorkspaceFolder& workspace) : workspace_(workspace)
{
    if (const QFileInfo oldFolder(QString::fromLocal8Bit(workspace.path(OldFolder).c_str())); oldFolder.isDir())
        canonicalOld_ = oldFolder.canonicalFilePath();
}

std::string OldScripts::nameOf(const QString& file)
{
    if (isStandardStream(file) || canonicalOld_.isEmpty())
        return {};
    const QFileInfo script(QString::fromLocal8Bit(workspace_.path(file.toLocal8Bit().toStdString()).c_str()));
    // The file's folder must be old/ itself, so a script in a subfolder of old/ gets an empty name
    // too.
    if (!script.isFile() || canonical_.folderOf(script) != canonicalOld_)
        return {};
    return script.fileName().toLocal8Bit().toStdString();
}

std::optional<WorkspaceFolder> gameFolderArgument(const QCommandLineParser& parser, const WorkspaceFolder& workspace)
{
    const WorkspaceFolder game = workspace.within(parser.value("from").toLocal8Bit().toStdString());
    if (game.isFolder())
        return game;
    std::fprintf(stderr, "velmora: %s: no such folder\n", qPrintable(parser.value("from")));
    return std::nullopt;
}

OriginalKeeper keeperTellingStandardError(const WorkspaceFolder& workspace)
{
    // The callback's first string is dropped; only the line is printed.
    return OriginalKeeper(
        [](const std::string&, const std::string& line) { std::fprintf(stderr, "velmora: %s\n", line.c_str()); },
        workspace);
}

std::optional<ScriptOriginal> originalOfArgument(const WorkspaceFolder& workspace, const QString& file)
{
    if (isStandardStream(file))
        return std::nullopt;
    // Only the file name is passed on, so two files of one name in different folders share an
    // original.
    return readOriginal(QFileInfo(file).fileName().toLocal8Bit().toStdString(), workspace);
}

} // namespace velmora
