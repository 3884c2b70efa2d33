/*
 * Checks the chosen scripts and reports the results as a table or as JSON. Whole-game progress
 * comes first, because working it out also refreshes the index that the consistency groups read
 * later. Acceptances are looked up on the calling thread and paired with their scripts;
 * forEachScript then checks the pairs and hands each result back to be collected in one vector,
 * which both output forms read. Once the checks have run, the exit status follows hasProblem of
 * the scripts, while consistency groups are listed without affecting it.
 */
#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unistd.h>

#include "cli/acceptance_store.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/consistency_output.h"
#include "cli/exit_status.h"
#include "cli/project_arguments.h"
#include "cli/script_arguments.h"
#include "exchange/script_check.h"
#include "project/script_index.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/script_jobs.h"

namespace velmora {

namespace {

// The length is passed explicitly, so a NUL byte inside the text does not end it. Bytes that are
// not valid UTF-8 come out as replacement characters.
QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// No findings give an empty array, not null, so a reader of the JSON can loop over it without a
// test.
QJsonArray findingsJson(const std::vector<PhraseFinding>& findings)
{
    QJsonArray array;
    // The casts choose one QJsonValue constructor; an unsigned number converts equally well to
    // several of them and would not compile.
    for (const PhraseFinding& finding : findings)
        array.append(QJsonObject{
            {"index", int(finding.index)}, {"offset", int(finding.offset)}, {"problem", utf8(finding.problem)}});
    return array;
}

// Each failing check of the script's phrases, accepted warnings among them.
QJsonArray checksJson(const std::vector<PhraseCheckFinding>& checks)
{
    QJsonArray array;
    for (const PhraseCheckFinding& check : checks) {
        // Each finding must point at its row of the check table: the pointer is followed without a
        // test, here and in printPhraseFindings.
        const CheckRow& row = *check.finding.check;
        array.append(QJsonObject{{"index", int(check.index)},
                                 {"offset", int(check.offset)},
                                 {"id", utf8(std::string(row.id))},
                                 {"severity", utf8(std::string(severityName(row.severity)))},
                                 {"message", utf8(check.finding.message)},
                                 {"accepted", check.finding.accepted}});
    }
    return array;
}

// Absent text becomes JSON null, while present but empty text stays an empty string, so the two
// can be told apart.
QJsonValue optionalText(const std::optional<std::string>& text)
{
    return text ? QJsonValue(utf8(*text)) : QJsonValue();
}

QJsonObject checkJson(const ScriptCheck& check)
{
    QJsonObject object;
    object["script"] = utf8(check.script);
    object["loads"] = check.loaded();
    // The reason a script could not be read takes precedence over an error within it. With
    // neither, the value is an empty string, not null.
    object["error"] = check.unreadable.empty() ? utf8(check.scriptError) : utf8(check.unreadable);
    object["log_lines"] = int(check.logLines);
    // A script that did not load has no difference to show, so loaded() is part of ok; without it
    // such a script would count as reproduced.
    object["round_trip"] = QJsonObject{
        {"ok", check.loaded() && !check.roundTrip},
        {"first_difference", check.roundTripOffset ? QJsonValue(int(*check.roundTripOffset)) : QJsonValue()},
        {"detail", optionalText(check.roundTrip)}};
    // Mismatches and a fault are separate failures, and detail carries the fault alone. Two
    // mismatches without a fault give ok false, mismatches 2 and detail null.
    object["generate"] = QJsonObject{{"ok", check.loaded() && check.generateMismatches == 0 && !check.generateFault},
                                     {"mismatches", int(check.generateMismatches)},
                                     {"detail", optionalText(check.generateFault)}};
    object["over_limits"] = findingsJson(check.overLimits);
    object["hazards"] = findingsJson(check.hazards);
    object["checks"] = checksJson(check.checks);
    object["letters"] = utf8(std::string(letterName(check.letters)));
    object["copy_of"] = optionalText(check.copyOf);
    object["ambiguous"] = findingsJson(check.ambiguous);
    object["phrases"] = int(check.phrases);
    object["cyrillic_phrases"] = int(check.cyrillicPhrases);
    object["translated"] = int(check.progress.translated);
    object["translatable"] = int(check.progress.translatable);
    object["problem"] = check.hasProblem();
    return object;
}

std::string translatedText(const TranslationProgress& progress)
{
    return std::to_string(progress.translated) + " of " + std::to_string(progress.translatable) + " phrases translated";
}

// Adds up the counts instead of averaging shares, so a long script weighs more than a short one: 3
// of 4 and 10 of 20 give 13 of 24. No checks give 0 of 0.
TranslationProgress folderProgress(const std::vector<ScriptCheck>& checks)
{
    TranslationProgress total;
    for (const ScriptCheck& check : checks) {
        total.translated += check.progress.translated;
        total.translatable += check.progress.translatable;
    }
    return total;
}

// The checked flag is tested first: a script that did not load shows "-" whatever ok says, since a
// missing fault proves nothing there.
const char* verdict(bool ok, bool checked)
{
    return !checked ? "-" : ok ? "ok" : "FAILED";
}

// The phrases over the limits and each failing check, phrase by phrase: "phrase 3
// (0x0033): warning: double-space: two spaces in a row ... (accepted)".
void printPhraseFindings(const ScriptCheck& check)
{
    // Limits and checks are gathered in two passes, so each line carries its phrase index as the
    // key that merges them below.
    std::vector<std::pair<size_t, std::string>> lines;
    const auto where = [](size_t index, uint32_t offset) {
        // snprintf keeps at most 39 characters here, enough for an index of 15 digits beside an
        // offset of eight hex digits. Phrase 3 at 0x33 gives "  phrase 3 (0x0033): ".
        char text[40];
        std::snprintf(text, sizeof text, "  phrase %zu (0x%04X): ", index, offset);
        return std::string(text);
    };
    for (const PhraseFinding& finding : check.overLimits)
        lines.emplace_back(finding.index, where(finding.index, finding.offset) + "over the limit: " + finding.problem);
    for (const PhraseCheckFinding& found : check.checks) {
        const CheckRow& row = *found.finding.check;
        lines.emplace_back(found.index, where(found.index, found.offset) + std::string(severityName(row.severity)) +
                                            ": " + std::string(row.id) + ": " + found.finding.message +
                                            (found.finding.accepted ? " (accepted)" : ""));
    }
    // The sort compares the index alone and must be stable: within one phrase the limits stay
    // ahead of the checks, each in the order found. A limit on phrase 5 and checks on 2 and 5 come
    // out as check 2, limit 5, check 5.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& line : lines)
        std::printf("%s\n", line.second.c_str());
}

// Goes over the checks twice, first for one row each and the totals, then for the details, so that
// the table stays in one block.
void printTable(const std::vector<ScriptCheck>& checks)
{
    // These column widths must match those of the row format below. They are minimums: a longer
    // script name is printed whole and pushes the rest of its row to the right.
    std::printf("%-20s %-6s %5s  %-10s %-8s %6s %7s %8s  %-12s %-9s %s\n", "script", "load", "log", "round trip",
                "generate", "limits", "hazards", "warnings", "letters", "cyrillic", "translated");
    size_t phrases = 0, cyrillic = 0, withProblems = 0, warnings = 0, accepted = 0;
    for (const ScriptCheck& check : checks) {
        // Joined into one string first, so that the column pads the pair as a whole.
        const std::string progress = std::to_string(check.cyrillicPhrases) + "/" + std::to_string(check.phrases);
        // The warnings column leaves out accepted ones, but the closing line counts them in: 5
        // warnings with 2 accepted show as 3 here and as "5 warnings, 2 of them accepted" there.
        std::printf("%-20s %-6s %5zu  %-10s %-8s %6zu %7zu %8zu  %-12s %-9s %s\n", check.script.c_str(),
                    check.loaded() ? "ok" : "ERROR", check.logLines, verdict(!check.roundTrip, check.loaded()),
                    verdict(check.generateMismatches == 0 && !check.generateFault, check.loaded()),
                    check.overLimits.size(), check.hazards.size(), check.warnings() - check.acceptedWarnings(),
                    std::string(letterName(check.letters)).c_str(), progress.c_str(),
                    translatedText(check.progress).c_str());
        phrases += check.phrases;

        cyrillic += check.cyrillicPhrases;
        // The bool adds 1 or 0, so a script counts once however many problems it has.
        withProblems += check.hasProblem();
        warnings += check.warnings();
        accepted += check.acceptedWarnings();
    }
    for (const ScriptCheck& check : checks) {
        // Accepted warnings are still in checks, so a script that has nothing else gets a section
        // too. The other lists open no section by themselves unless hasProblem counts them.
        if (!check.hasProblem() && check.checks.empty())
            continue;
        std::printf("\n%s:\n", check.script.c_str());
        if (!check.unreadable.empty())
            std::printf("  cannot be read: %s\n", check.unreadable.c_str());
        if (!check.scriptError.empty())
            std::printf("  %s\n", check.scriptError.c_str());
        if (check.roundTrip)
            std::printf("  round trip: %s\n", check.roundTrip->c_str());
        if (check.generateMismatches > 0)
            std::printf("  generate: %zu control-byte mismatch%s\n", check.generateMismatches,
                        check.generateMismatches == 1 ? "" : "es");
        if (check.generateFault)
            std::printf("  generate: %s\n", check.generateFault->c_str());
        printPhraseFindings(check);
        // The heading needs hazards to introduce; a copy without them prints neither the heading
        // nor the lines after it.
        if (check.copyOf && !check.copyHazards.empty())
            std::printf("  a game-ready copy, read through the game's font against %s:\n", check.copyOf->c_str());
        for (const PhraseFinding& finding : check.copyHazards)
            std::printf("  phrase %zu (0x%04X): %s\n", finding.index, finding.offset, finding.problem.c_str());
        if (!check.ambiguous.empty())
            std::printf("  letters: mixed; Generate maps these as Windows-1251 letters:\n");
        for (const PhraseFinding& finding : check.ambiguous)
            std::printf("  phrase %zu (0x%04X): %s\n", finding.index, finding.offset, finding.problem.c_str());
    }
    std::printf("\n%zu of %zu scripts with problems; %zu warning%s, %zu of them accepted; %zu of %zu phrases in "
                "Cyrillic letters (Windows-1251); %s\n",
                withProblems, checks.size(), warnings, warnings == 1 ? "" : "s", accepted, cyrillic, phrases,
                translatedText(folderProgress(checks)).c_str());
}

// The whole game's progress, whichever scripts were checked: every script of old/,
// from the index brought up to date; nothing without old/.
std::optional<GameProgress> gameProgressOf(const WorkspaceFolder& folder, int jobs)
{
    if (!QFileInfo(QString::fromLocal8Bit(folder.path(OldFolder).c_str())).isDir())
        return std::nullopt;
    refreshIndexQuietly(folder, listScripts(folder.path(OldFolder)), jobs);
    return wholeGameProgress(ProjectOptions{.folder = folder});
}

// Null stands for a workspace without old/, which keeps it apart from a game with nothing
// translated yet, whose counts are zero.
QJsonValue gameJson(const std::optional<GameProgress>& game)
{
    if (!game)
        return QJsonValue();
    return QJsonObject{{"translated", qint64(game->phrases.translated)},
                       {"translatable", qint64(game->phrases.translatable)},
                       {"scripts", qint64(game->scripts)}};
}

// A progress line that rewrites itself needs a terminal that can move its cursor.
bool terminalShowsProgress()
{
    // Standard error is tested because the progress goes there: with standard output sent to a
    // file, the line still shows on the terminal and the report holds no control codes.
    return isatty(fileno(stderr)) && qEnvironmentVariable("TERM") != QStringLiteral("dumb");
}

} // namespace

// Arguments are settled before any script is checked: help, a usage error, a bad --jobs or a
// status from scriptArguments returns at once.
int runCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(
        "Checks scripts before they ship, writing nothing: each loads without error, an unchanged Save reproduces "
        "it, Generate finds no control-byte mismatch, its phrases keep the dialog's limits and fail no check that "
        "is a problem; which letters each script holds (font, windows-1251, mixed or none); and how many phrases "
        "are in Windows-1251 letters, and how many are translated against their originals in orig/, in the "
        "scripts checked and in the whole game. Each phrase translated from an original is held against it; a warning "
        "is listed, and exit 0 when nothing else is "
        "wrong; velmora accept marks one accepted. A script outside old/ in the game's font codes is a game-ready "
        "copy (new/): its letters are read through the game's font and held against the translator's text in "
        "old/. Across the whole game it warns of an original translated in more than one way (inconsistent) and of "
        "one translation given to different originals (reused), each group once; a warning fails no check. The "
        "checks:\n" +
        checkListText()));
    parser.addPositionalArgument("SCRIPT|FOLDER", "Scripts, or folders of scripts (default: old/).",
                                 "[SCRIPT|FOLDER...]");
    parser.addOption({"json", "Print the findings as JSON."});
    addJobsOption(parser);
    addCommonOptions(parser);
    const char* const usage = "usage: velmora check [SCRIPT|FOLDER]... [--json] [--jobs N]\n";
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
    const std::optional<GameProgress> game = gameProgressOf(folder, *jobs);
    // When this list is empty, checkedConsistency returns no groups and does not read the
    // translations.
    const std::vector<std::string> inOld = oldScriptNames(folder, scripts);

    const ProjectAcceptances acceptances = workspaceAcceptances(folder);
    const bool showProgress = terminalShowsProgress();
    // Read here, by this thread's connection to velmora.db: the checks read only files.
    const std::map<std::string, AcceptedChecks, std::less<>> acceptedByScript = acceptances.acceptedByScript();
    std::vector<std::pair<ScriptFile, AcceptedChecks>> accepted;
    for (const ScriptFile& script : scripts) {
        // The map is searched by the name in the local 8-bit encoding. A script without an entry
        // is still added, with an empty AcceptedChecks, because this vector decides which scripts
        // are checked.
        const auto found = acceptedByScript.find(script.name.toLocal8Bit().toStdString());
        accepted.emplace_back(script, found == acceptedByScript.end() ? AcceptedChecks() : found->second);
    }
    // A check keeps its findings, never the script: the table needs no more.
    std::vector<ScriptCheck> checks;
    checks.reserve(scripts.size());
    const KeptOriginals originals(folder);
    // The first function does the checking and touches nothing that changes; the second appends to
    // checks without a lock, so it relies on being called for one script at a time. The rows
    // printed later follow the order of those calls.
    forEachScript(
        accepted, *jobs,
        [&originals](const std::pair<ScriptFile, AcceptedChecks>& script) {
            const std::string name = script.first.name.toLocal8Bit().toStdString();
            const std::string& path = script.first.path;
            // The path must end in the name: cutting the name's length off leaves the folder with
            // its slash. "old/a.ovl" has 9 characters and "a.ovl" has 5, so the first 4, "old/",
            // remain.
            return checkScript(path.substr(0, path.size() - name.size()), name, originals, script.second);
        },
        [&](const std::pair<ScriptFile, AcceptedChecks>& script, ScriptCheck check) {
            // The result is not yet in checks, hence the + 1: the first of 20 scripts shows 1/20.
            // The carriage return and the erase code remove the rest of a longer name shown
            // before.
            if (showProgress)
                std::fprintf(stderr, "\r\033[Kchecking %zu/%zu %s", checks.size() + 1, scripts.size(),
                             script.first.name.toLocal8Bit().constData());
            checks.push_back(std::move(check));
        });
    // Clears the last progress line so that the report does not start behind it. Without scripts
    // no such line was written.
    if (showProgress && !scripts.empty())
        std::fprintf(stderr, "\r\033[K");

    // Warnings of the whole game's translations, listed and never a failed check, from
    // the index that the game's progress brought up to date.
    const ConsistencyGroups consistency = checkedConsistency(folder, inOld);
    bool problem = false;
    for (const ScriptCheck& check : checks)
        problem = problem || check.hasProblem();
    if (parser.isSet("json")) {
        QJsonArray checked;
        for (const ScriptCheck& check : checks)
            checked.append(checkJson(check));
        // "folder" when one folder was checked, as before scripts could be named.
        QJsonValue checkedFolder;
        // A single folder is given with exactly one added slash if it lacks one, so "new" and
        // "new/" both become "new/". A single script or several sources leave the value null.
        if (sources.size() == 1 &&
            QFileInfo(QString::fromLocal8Bit(folder.path(sources.first().toLocal8Bit().toStdString()).c_str())).isDir())
            checkedFolder = sources.first().endsWith(QChar('/')) ? sources.first() : sources.first() + QChar('/');
        const TranslationProgress total = folderProgress(checks);
        // QJsonObject keeps its keys sorted, so the order written here is not the order in the
        // output.
        const QJsonObject result{{"folder", checkedFolder},
                                 {"scripts", checked},
                                 {"problem", problem},
                                 {"translated", int(total.translated)},
                                 {"translatable", int(total.translatable)},
                                 {"game", gameJson(game)},
                                 {"consistency", consistencyJson(consistency)}};
        // The indented form already ends in a newline, and fputs adds none.
        std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
    } else {
        printTable(checks);
        printConsistency(consistency);
        if (game)
            std::printf("The whole game: %s\n", gameProgressText(*game).c_str());
    }
    return problem ? ExitScriptProblem : ExitOk;
}

} // namespace velmora
