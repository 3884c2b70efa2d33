/*
 * Holds the options that commands share and turns a parsed command line into an exit status or
 * into values to work with. A command adds its options, calls parseCommandLine and goes on only if
 * that returns nothing; jobsOf and workspaceOf then read the same parser. The -C folders are
 * walked twice: parseCommandLine tests each one, and workspaceOf repeats the walk without tests,
 * relying on the earlier call.
 */
#include "cli/command_line.h"

#include <QFileInfo>

#include <cstdio>

#include "cli/exit_status.h"
#include "workspace/file_names.h"
#include "workspace/script_jobs.h"

namespace velmora {

QString versionLine()
{
    return QStringLiteral("velmora " VELMORA_VERSION);
}

void addCommonOptions(QCommandLineParser& parser)
{
    parser.addOption({"C", "Work in DIR, as if velmora were started there.", "DIR"});
    parser.addOption({{"h", "help"}, "Show this help."});
    parser.addOption({{"V", "version"}, "Show the version of velmora."});
}

void addJobsOption(QCommandLineParser& parser)
{
    parser.addOption({{"j", "jobs"},
                      "Work on N scripts at once (default: the machine's cores, " + QString::number(machineJobs()) +
                          "); the output is the same for every N.",
                      "N"});
}

std::optional<int> jobsOf(const QCommandLineParser& parser, const char* usage)
{
    if (!parser.isSet("jobs"))
        return machineJobs();
    bool number = false;
    // toInt clears the flag for text such as "4x" and for numbers too large for an int; 0 and
    // negative numbers do parse and are refused by the range test.
    const int jobs = parser.value("jobs").toInt(&number);
    if (number && jobs >= 1)
        return jobs;
    std::fprintf(stderr, "velmora: --jobs takes a number of scripts, 1 or more, not '%s'\n%s",
                 qPrintable(parser.value("jobs")), usage);
    return std::nullopt;
}

std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& arguments, const char* usage,
                                    qsizetype fewest, qsizetype most)
{
    // parse() returns false on an error where process() would end the program, so the message and
    // exit status stay in velmora's hands.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "velmora: %s\n%s", qPrintable(parser.errorText()), usage);
        return ExitUsage;
    }
    // Help and version come before the argument count, so they work without the arguments a
    // command requires.
    if (parser.isSet("help")) {
        // Qt's first line names the program by its full path and no command.
        const QString help = parser.helpText();
        std::fputs(usage, stdout);
        // If there were no newline, indexOf would give -1 and the slice would start at 0, keeping
        // the whole text.
        std::fputs(qPrintable(help.sliced(help.indexOf(QChar('\n')) + 1)), stdout);
        return ExitOk;
    }
    if (parser.isSet("version")) {
        std::puts(qPrintable(versionLine()));
        return ExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < fewest || given > most) {
        std::fputs(usage, stderr);
        return ExitUsage;
    }
    WorkspaceFolder workspace = WorkspaceFolder::current();
    for (const QString& folder : parser.values("C")) {
        workspace = workspace.within(folder.toLocal8Bit().toStdString());
        // Tested after each step, so the message names the first -C that fails.
        if (!workspace.isFolder()) {
            const char* why = QFileInfo(QString::fromLocal8Bit(workspace.root().c_str())).exists()
                                  ? "not a folder that can be entered"
                                  : "no such folder";
            std::fprintf(stderr, "velmora: %s: %s\n", qPrintable(folder), why);
            return ExitFileProblem;
        }
    }
    return std::nullopt;
}

WorkspaceFolder workspaceOf(const QCommandLineParser& parser)
{
    WorkspaceFolder workspace = WorkspaceFolder::current();
    for (const QString& folder : parser.values("C"))
        workspace = workspace.within(folder.toLocal8Bit().toStdString());
    return workspace;
}

std::optional<int> requireOldFolder(const WorkspaceFolder& workspace)
{
    if (QFileInfo(QString::fromLocal8Bit(workspace.path(OldFolder).c_str())).isDir())
        return std::nullopt;
    std::fprintf(stderr, "velmora: %s: no such folder in %s; run velmora where the scripts' old/ is, or give -C DIR\n",
                 OldFolder.data(), workspace.root().c_str());
    return ExitFileProblem;
}

} // namespace velmora
