/*
 * Runs the accept command: it takes a phrase and a check's id from the command line and records
 * that the phrase's warning is accepted. The arguments are checked first, then the folder, then
 * the script's name against the listing, and only then is the script loaded. acceptWarning() makes
 * the decision, and its verdict becomes the exit status. Success is printed to standard output,
 * refusals to standard error.
 */
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

#include "cli/acceptance_store.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "load/load_script.h"
#include "session/phrase_findings.h"
#include "session/script_listing.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"

namespace velmora {

namespace {

struct PhraseName {
    std::string script;
    size_t index = 0;
};

// "intro.ovl:3", as the exchange files' contexts name a phrase.
std::optional<PhraseName> phraseName(const QString& argument)
{
    // The last colon splits, so a script's name may hold one itself. No colon gives -1 and an
    // empty name gives 0, and both are refused.
    const qsizetype colon = argument.lastIndexOf(QChar(':'));
    if (colon <= 0)
        return std::nullopt;
    bool number = false;
    // An empty or negative index fails the conversion: "intro.ovl:" and "intro.ovl:-1" name no
    // phrase, while "intro.ovl:3" gives the script and 3.
    const uint index = argument.sliced(colon + 1).toUInt(&number);
    if (!number)
        return std::nullopt;
    return PhraseName{argument.first(colon).toLocal8Bit().toStdString(), size_t(index)};
}

} // namespace

int runAccept(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(
        "Accepts a warning that a phrase fails, for the phrase's text as it is: check lists it as accepted, and the "
        "grid no longer marks it. The acceptance lapses when the text changes. Acceptances are the translator's "
        "own, kept in the workspace's project database; a team shares its PO files, not acceptances. Only a "
        "warning can be accepted: a problem is mended. The checks:\n" +
        checkListText()));
    parser.addPositionalArgument("SCRIPT:INDEX", "The phrase: a script of old/ and the phrase's index, as in "
                                                 "intro.ovl:3.");
    parser.addPositionalArgument("ID", "The check's id, as check lists it: end-punctuation, ...");
    addCommonOptions(parser);
    // given[0] and given[1] are read below without a look at how many there are; that rests on
    // this call, which must stay ahead of them.
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora accept SCRIPT:INDEX ID\n", 2, 2))
        return *done;
    const QStringList given = parser.positionalArguments();
    const std::optional<PhraseName> phrase = phraseName(given[0]);
    if (!phrase) {
        std::fprintf(stderr, "velmora: %s: name a phrase as SCRIPT:INDEX, as in intro.ovl:3\n", qPrintable(given[0]));
        return ExitUsage;
    }
    const std::string check = given[1].toStdString();
    // Looked up before any folder is touched, so a misspelt id ends as a usage error with the list
    // of checks, whatever state the workspace is in.
    if (!findCheck(check)) {
        std::fprintf(stderr, "velmora: no check is called \"%s\"; the checks:\n%s", check.c_str(),
                     checkListText().c_str());
        return ExitUsage;
    }
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    // Only the names of the file list: a name that leads out of old/ is no script of it.
    const std::vector<std::string> scripts = listScripts(folder.path(OldFolder));
    if (std::find(scripts.begin(), scripts.end(), phrase->script) == scripts.end()) {
        std::fprintf(stderr, "velmora: %s: no such script in %s\n", phrase->script.c_str(), OldFolder.data());
        return ExitFileProblem;
    }
    Workspace ws;
    ws.Folder = folder;
    RecordingPort port;
    const LoadResult load = loadScriptAt(ws, port, std::string(OldFolder) + phrase->script);
    if (!load.complete()) {
        std::fprintf(stderr, "velmora: %s%s: %s\n", OldFolder.data(), phrase->script.c_str(), load.problem().c_str());
        // A script that could not be read counts as a file problem; any other incomplete load
        // counts as a problem of the script itself.
        return load.outcome == LoadOutcome::Unreadable ? ExitFileProblem : ExitScriptProblem;
    }
    // The original may be absent. acceptWarning() then gets a null pointer in its place, and the
    // command goes on.
    const std::optional<ScriptOriginal> original = readOriginal(phrase->script, folder);
    ProjectAcceptances acceptances = workspaceAcceptances(folder);
    const AcceptOutcome outcome =
        acceptWarning(acceptances, ws, original ? &*original : nullptr, phrase->script, phrase->index, check);
    // Accepting the same warning twice also ends with ExitOk, so the command can be repeated. The
    // switch has no default: a verdict it does not name would leave it and end as a usage error.
    switch (outcome.verdict) {
    case AcceptVerdict::Accepted:
    case AcceptVerdict::AlreadyAccepted:
        std::printf("%s\n", outcome.message.c_str());
        return ExitOk;
    case AcceptVerdict::UnknownCheck:
        // findCheck() has already turned away unknown ids above; should this verdict come all the
        // same, it ends with the same ExitUsage.
        break;
    case AcceptVerdict::NotAWarning:
    case AcceptVerdict::NoSuchPhrase:
    case AcceptVerdict::Passes:
    case AcceptVerdict::NotKept:
        std::fprintf(stderr, "velmora: %s\n", outcome.message.c_str());
        return ExitFileProblem;
    }
    std::fprintf(stderr, "velmora: %s\n", outcome.message.c_str());
    return ExitUsage;
}

} // namespace velmora
