/*
 * Runs the originals command: goes through the scripts listed in old/, reads the bytes of each
 * from old/ or from the --from folder, and hands them to an OriginalKeeper, which decides what
 * becomes of the original. The arguments, old/ and the --from folder are checked before the keeper
 * is made. A script that fails does not stop the others; the failure is remembered and decides the
 * exit status at the end.
 */
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/original_arguments.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"

namespace velmora {

int runOriginals(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Keeps each script of old/ in orig/ as taken from the game, where orig/ holds none of that name yet and the "
        "script's letters are still the game's. An original in orig/ is never overwritten; delete orig/NAME to let "
        "it be taken again. With --from, the originals are taken by name from a folder of the game's own scripts, "
        "and an original that differs from the game's is replaced.");
    parser.addOption({"from", "Take the originals from DIR, a folder of the game's own scripts.", "DIR"});
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora originals [--from DIR]\n", 0, 0))
        return *done;
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    const bool fromGame = parser.isSet("from");
    // Only the folder's existence is used here, as the loop builds its paths from the option's
    // text again. The reason has already been printed when nothing comes back.
    if (fromGame && !gameFolderArgument(parser, folder))
        return ExitFileProblem;

    OriginalKeeper keeper = keeperTellingStandardError(folder);
    const std::vector<std::string> names = listScripts(folder.path(OldFolder));
    size_t keptNow = 0, kept = 0;
    bool failed = false;
    for (const std::string& name : names) {
        // The names come from the listing of old/: plain file names, inside DIR as well.
        const QString gameFile = QDir(parser.value("from")).filePath(QString::fromLocal8Bit(name.c_str()));
        // The name comes from old/ in both cases, so a script that is only in DIR is not visited,
        // and one that cannot be read from DIR counts as a failure.
        Result<std::vector<uint8_t>> image =
            readScriptFile(fromGame ? gameFile.toLocal8Bit().toStdString() : std::string(OldFolder) + name, folder);
        if (!image.ok()) {
            std::fprintf(stderr, "velmora: %s%s: %s\n", NoOriginalKept.data(), name.c_str(),
                         image.error().message().c_str());
            failed = true;
            continue;
        }
        const KeepOutcome outcome =
            fromGame ? keeper.takeFromGame(name, image.value()) : keeper.keep(name, image.value());
        if (outcome == KeepOutcome::Kept)
            std::printf("%s%s\n", OrigFolder.data(), name.c_str());
        // Each comparison adds 1 or 0. With three scripts that end as Kept, AlreadyKept and
        // Failed, the last line says 2 of 3, 1 kept now, and the exit status is ExitFileProblem. A
        // script that could not be read is in neither count but stays in the total.
        keptNow += outcome == KeepOutcome::Kept;
        kept += outcome == KeepOutcome::Kept || outcome == KeepOutcome::AlreadyKept;
        failed = failed || outcome == KeepOutcome::Failed;
    }
    std::printf("%zu of %zu scripts have their original in %s; %zu kept now\n", kept, names.size(), OrigFolder.data(),
                keptNow);
    return failed ? ExitFileProblem : ExitOk;
}

} // namespace velmora
