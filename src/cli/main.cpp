// velmora: batch work on the game's scripts without the editor window.

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"

namespace {

// Goes to standard output when help is asked for, and to standard error when the command is absent
// or unknown. Nothing ties this text to the table of commands in main, so a command added, renamed
// or removed there has to be changed here by hand.
const char* const Usage = "usage: velmora [-C DIR] COMMAND [ARGUMENTS]\n"
                          "\n"
                          "Commands:\n"
                          "  dump FILE        load a script as the editor does and print the log, the\n"
                          "                   phrase list and the tables as JSON\n"
                          "  apply FILE [--rus] [--edits EDITS.json] [-o OUT]\n"
                          "                   press RUS, commit the edits and save to OUT or over FILE\n"
                          "  generate FILE [-o OUT]\n"
                          "                   write the game-ready copy (default new/STEM.ovl) and check\n"
                          "                   its control bytes; a mismatch goes to OUT's .err file\n"
                          "  export [SCRIPT|FOLDER]... [-o FILE] [--format po|pot|csv|tmx] [--rus]\n"
                          "                   write every phrase into a PO or CSV file for translation,\n"
                          "                   or a template for msgmerge, or the translations into a\n"
                          "                   translation memory (TMX); --split DIR writes one file per\n"
                          "                   script into DIR\n"
                          "  import FILE|FOLDER... [--rus]\n"
                          "                   commit the translations of PO or CSV files (a folder's in\n"
                          "                   name order) to old/\n"
                          "  check [SCRIPT|FOLDER]... [--json]\n"
                          "                   check scripts before they ship, writing nothing\n"
                          "  accept SCRIPT:INDEX ID\n"
                          "                   accept a warning that a phrase fails, while its text stays\n"
                          "  originals [--from DIR]\n"
                          "                   keep each script of old/ in orig/ as taken from the game,\n"
                          "                   or from DIR, a folder of the game's own scripts\n"
                          "  update --from DIR\n"
                          "                   bring old/ and orig/ up to a newer game's scripts in DIR,\n"
                          "                   keeping the translations and marking those it outdates\n"
                          "  history SCRIPT[:INDEX] [--json]\n"
                          "                   print how each phrase of a script of old/ got its text:\n"
                          "                   every change that reached the file, with its source\n"
                          "  suggest SCRIPT:INDEX [--json]\n"
                          "                   print the suggestions for a phrase from the whole game's\n"
                          "                   translations and the memories in tm/\n"
                          "  fill [SCRIPT|FOLDER]... [--dry-run]\n"
                          "                   give each untouched phrase the one translation its original\n"
                          "                   has elsewhere in the game\n"
                          "  version          print the version, as --version and -V do\n"
                          "\n"
                          "-C DIR works in DIR, as if velmora were started there; every command takes it.\n"
                          "--jobs N: export, import, check, fill and update work on N scripts at once\n"
                          "(default: the machine's cores), and print and write the same for any N.\n"
                          "A FILE or OUT of \"-\" is standard input or standard output.\n"
                          "Run 'velmora COMMAND --help' for the arguments of a command.\n"
                          "Exit status: 0 success, 1 usage error, 2 a file cannot be read or written or\n"
                          "is refused, 3 the script has an error or a check fails.\n";

// A folder command's threads take and free a script's buffers script after script. By
// default glibc hands freed memory back to the system as soon as it can, and each
// hand-back stops every core the process runs on to flush its address mappings: the
// threads would spend a third of their time there. Freed memory is kept for the next
// script instead. A block of a megabyte or more still goes back at once: kept, the
// exchange file's buffers would raise an import's peak.
void keepFreedMemoryForTheNextScript()
{
    // 1 << 20 is 1,048,576 bytes. Setting the threshold by hand also switches off glibc's own
    // adjustment, which would otherwise raise it as larger mapped blocks are freed, and those
    // blocks would then stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // 64 << 20 is 67,108,864 bytes: free memory at the top of a heap is given back once it exceeds
    // this. The results of both calls are ignored, since a refused setting changes speed and
    // memory use but not what a command does.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace

// Takes the leading -C pairs off the arguments, answers help and version itself, and hands
// everything else to the function of the named command, whose result becomes the exit status of
// the process.
int main(int argc, char* argv[])
{
    // Comes first, so that the settings are in force before Qt or a command's threads allocate
    // anything.
    keepFreedMemoryForTheNextScript();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("velmora");
    // Needs the application object made above. Element 0 is the program's name, so the command is
    // looked for from element 1 on.
    QStringList arguments = QCoreApplication::arguments();

    // The keys are matched exactly, case included. Help and version have no entry, because they
    // are answered before the lookup.
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {"dump", velmora::runDump},           {"apply", velmora::runApply},     {"generate", velmora::runGenerate},
        {"export", velmora::runExport},       {"import", velmora::runImport},   {"check", velmora::runCheck},
        {"originals", velmora::runOriginals}, {"history", velmora::runHistory}, {"accept", velmora::runAccept},
        {"suggest", velmora::runSuggest},     {"fill", velmora::runFill},       {"update", velmora::runUpdate},
    };
    // "velmora -C DIR COMMAND ..." as git takes it: the command's own parser enters DIR.
    qsizetype folderArguments = 0;
    // Counts the elements taken by leading -C DIR pairs. For "velmora -C a -C b dump x" there are
    // 7 elements: the count goes from 0 to 2 to 4, then element 5 is "dump" and the loop stops.
    // The size test makes sure that a DIR follows, so a lone "velmora -C" is left as it is and
    // ends as an unknown command.
    while (arguments.size() > 2 + folderArguments && arguments[1 + folderArguments] == "-C")
        folderArguments += 2;
    // Copied before the removal on the next line. In the example above, folder holds "-C a -C b"
    // and arguments becomes "velmora dump x".
    const QStringList folder = arguments.mid(1, folderArguments);
    arguments.remove(1, folderArguments);

    // The size is tested first, which keeps arguments[1] from being read when there is none.
    // "velmora -C a" also ends up here with one element left, and gets the usage text on standard
    // error with the usage status.
    if (arguments.size() < 2 || arguments[1] == "--help" || arguments[1] == "-h" || arguments[1] == "help") {
        std::fputs(Usage, arguments.size() < 2 ? stderr : stdout);
        return arguments.size() < 2 ? velmora::ExitUsage : velmora::ExitOk;
    }
    // Any -C folders and further arguments are ignored here, as they are for help.
    if (arguments[1] == "--version" || arguments[1] == "-V" || arguments[1] == "version") {
        std::puts(qPrintable(velmora::versionLine()));
        return velmora::ExitOk;
    }
    const auto command = commands.find(arguments[1]);
    if (command == commands.end()) {
        std::fprintf(stderr, "velmora: unknown command '%s'\n\n%s", qPrintable(arguments[1]), Usage);
        return velmora::ExitUsage;
    }
    arguments.removeAt(1); // the parser of a command sees "velmora ARGUMENTS"
    // Puts the -C pairs back right behind the program's name, so the example reaches its command
    // as "velmora -C a -C b x". Standing ahead of the command's own arguments, they are still read
    // as options when those contain a "--", after which a parser takes everything as positional.
    // The element at 0 is always there, so first(1) and sliced(1) stay in range even for a command
    // without arguments.
    return command->second(arguments.first(1) + folder + arguments.sliced(1));
}
