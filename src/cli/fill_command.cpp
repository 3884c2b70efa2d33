/*
 * Gives untranslated phrases the translation that an identical original already has elsewhere in
 * the game, then reports and records the result. Control runs from the arguments to a list of
 * script names, to the game's memory, to fillScripts, whose FillReport drives everything after it.
 * The printed report, the history and the exit status are all derived from that one report. A dry
 * run takes the same path but skips the history and words its messages as what would happen.
 */
#include <QCommandLineParser>
#include <QDateTime>

#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/original_arguments.h"
#include "cli/phrase_argument.h"
#include "cli/project_arguments.h"
#include "cli/script_arguments.h"
#include "exchange/game_fill.h"
#include "project/phrase_history.h"
#include "workspace/file_names.h"

namespace velmora {

namespace {

// The count 1 alone takes the singular, so 0 gives "0 phrases".
std::string plural(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// Two places give text such as "a:3, b:7", script before phrase index; an empty list gives an
// empty string.
std::string placesText(const std::vector<PhrasePlace>& places)
{
    std::string text;
    for (const PhrasePlace& place : places)
        text += (text.empty() ? "" : ", ") + place.script + ":" + std::to_string(place.index);
    return text;
}

// Each original that the fill left: its translations, how often each is used and
// where, and the phrases still waiting for one of them. Once, however many scripts
// hold it.
void printUndecided(const FillReport& report, bool dryRun)
{
    // `first` points into the report, which must therefore outlive the map; it supplies the
    // translations for the whole group.
    struct Left {
        const UndecidedPhrase* first;
        std::vector<PhrasePlace> waiting;
    };
    // The key holds the kind as well as the text, so the same words used in phrases of two kinds
    // make two groups. The map also makes the listing sorted by kind and then by original, not by
    // script.
    std::map<std::pair<PhraseKind, std::string>, Left> left;
    for (const ScriptFill& script : report.scripts) {
        for (const UndecidedPhrase& phrase : script.undecided) {
            // try_emplace keeps an existing group, so only the first phrase met sets `first`, and
            // each phrase, that one included, is then added to `waiting`. With one original
            // undecided at phrase 2 of script a and phrase 5 of script b, there is one group whose
            // waiting list reads "a:2, b:5".
            Left& each = left.try_emplace({phrase.kind, phrase.original}, Left{&phrase, {}}).first->second;
            each.waiting.push_back({script.script, phrase.index});
        }
    }
    for (const auto& [key, each] : left) {
        std::printf("%s: \"%s\" (%s) has %zu translations:\n", dryRun ? "would not fill" : "not filled",
                    terminalText(key.second).c_str(), std::string(kindName(key.first)).c_str(),
                    each.first->translations.size());
        for (const TextUse& use : each.first->translations)
            std::printf("  \"%s\" %s: %s\n", terminalText(use.text).c_str(),
                        plural(use.places.size(), "phrase", "phrases").c_str(), placesText(use.places).c_str());
        std::printf("  waiting: %s\n", placesText(each.waiting).c_str());
    }
}

// Prints refusals and the outcome of each script first, then the undecided originals, the notes
// and a closing total. Refusals and notes go to standard error, the rest to standard output. A
// script with nothing filled and no failure gets no line of its own.
void printReport(const FillReport& report, bool dryRun)
{
    size_t filled = 0, scripts = 0, undecided = 0;
    for (const ScriptFill& script : report.scripts) {
        for (const RefusedFill& refused : script.refused)
            std::fprintf(stderr, "velmora: %s, phrase %zu: not filled: %s\n", script.script.c_str(), refused.index,
                         refused.reason.c_str());
        // A failure takes the place of the "filled" line, so a script is never shown as both.
        if (!script.failure.empty())
            std::printf("%s: not written: %s\n", script.script.c_str(), script.failure.c_str());
        else if (script.filled > 0)
            std::printf("%s: %s %s\n", script.script.c_str(), plural(script.filled, "phrase", "phrases").c_str(),
                        dryRun ? "would be filled" : "filled");
        filled += script.filled;
        // The comparison adds 1 or 0, so only scripts with a filled phrase are counted.
        scripts += script.filled > 0;
        // This counts phrases, while printUndecided groups by original: one original waiting in 5
        // phrases is listed once but adds 5 here.
        undecided += script.undecided.size();
    }
    printUndecided(report, dryRun);
    for (const std::string& note : report.originalNotes)
        std::fprintf(stderr, "velmora: %s\n", note.c_str());
    // Three phrases in two scripts with one left over read "3 phrases filled in 2 scripts; 1
    // phrase not filled, its original translated in more than one way".
    std::string summary = plural(filled, "phrase", "phrases") + (dryRun ? " would be filled" : " filled") + " in " +
                          plural(scripts, "script", "scripts");
    if (undecided > 0)
        summary += "; " + plural(undecided, "phrase", "phrases") + " not filled, " +
                   (undecided == 1 ? "its original" : "their originals") + " translated in more than one way";
    std::printf("%s%s\n", summary.c_str(), dryRun ? "; nothing was written" : "");
}

// The history of the fill: each phrase it gave a translation as `fill`, each phrase
// only turned into Windows-1251 letters along with them as `rus`.
void recordFill(const WorkspaceFolder& folder, const FillReport& report)
{
    // Scripts without changes are left out, and when none remain no history is written at all. The
    // others go into a single recordSaves call, so the whole fill shares one time.
    std::vector<SavedScript> saves;
    for (const ScriptFill& script : report.scripts) {
        if (script.changes.empty())
            continue;
        saves.push_back(savedScript(script.script, script.changes));
    }
    if (!saves.empty())
        tellRecorded(recordSaves(saves, QDateTime::currentDateTimeUtc(), ProjectOptions{.folder = folder}));
}

} // namespace

int runFill(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Fills identical originals: every untouched or decoded phrase of the scripts whose original, of the same "
        "kind, is translated in exactly one way elsewhere in the game takes that translation, committed as OK of "
        "the Edit Phrase dialog commits it; each script is saved once and the changes are recorded in the history "
        "as fill. An original translated in two or more ways is listed with its translations, not filled.");
    parser.addPositionalArgument("SCRIPT|FOLDER", "Scripts of old/, or folders of them (default: old/).",
                                 "[SCRIPT|FOLDER...]");
    parser.addOption({"dry-run", "Say what would be filled, and write nothing."});
    addJobsOption(parser);
    addCommonOptions(parser);
    const char* usage = "usage: velmora fill [SCRIPT|FOLDER]... [--dry-run] [--jobs N]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 0, std::numeric_limits<qsizetype>::max()))
        return *done;
    const std::optional<int> jobs = jobsOf(parser, usage);
    if (!jobs)
        return ExitUsage;
    QStringList sources = parser.positionalArguments();
    std::vector<ScriptFile> scripts;
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto status = scriptArguments(folder, sources, scripts))
        return *status;
    // Every script is resolved to its name in old/ before the memory is loaded or anything is
    // filled, so one script from elsewhere ends the command with no script changed.
    std::vector<std::string> names;
    OldScripts old(folder);
    for (const ScriptFile& script : scripts) {
        std::string name = old.nameOf(QString::fromLocal8Bit(script.path.data(), qsizetype(script.path.size())));
        if (name.empty()) {
            std::fprintf(stderr, "velmora: %s: not a script of %s, whose phrases the fill gives translations\n",
                         script.path.c_str(), OldFolder.data());
            return ExitUsage;
        }
        names.push_back(std::move(name));
    }

    const bool dryRun = parser.isSet("dry-run");
    // The memory is loaded once, ahead of the fill, and the same one serves all the named scripts.
    const LoadedMemory loaded = loadGameMemory(ProjectOptions{.folder = folder, .jobs = *jobs}, false);
    tellMemoryRead(loaded);
    const FillReport report = fillScripts(loaded.memory, names, dryRun, folder, *jobs);
    printReport(report, dryRun);
    // A dry run changes no script, so it must leave no trace in the history either.
    if (!dryRun)
        recordFill(folder, report);
    bool fileFailed = false, scriptFailed = false;
    for (const ScriptFill& script : report.scripts) {
        fileFailed = fileFailed || script.fileFailed;
        // A failure counts against the script only when it was not the file's; any refused phrase
        // counts too. Undecided phrases set neither flag, so a run that only leaves those still
        // exits with 0. If one script has a refusal and another a file failure, the script problem
        // is tested first and the status is 3.
        scriptFailed = scriptFailed || (!script.failure.empty() && !script.fileFailed) || !script.refused.empty();
    }
    // A refusal or a script error is the translator's to mend; a file the system
    // would not write is the machine's.
    return scriptFailed ? ExitScriptProblem : fileFailed ? ExitFileProblem : ExitOk;
}

} // namespace velmora
