#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/json_text.h"
#include "cli/original_arguments.h"
#include "cli/project_arguments.h"
#include "edit/code_page_switch.h"
#include "format/windows1251.h"
#include "project/indexed_script.h"
#include "project/phrase_history.h"
#include "session/commit_rule.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace velmora {

namespace {

// Why an edit file or an edit is refused, or nothing when all is well.
using Refusal = std::optional<std::string>;

// `reverts` holds the indexes of `edits` that give a phrase its original back; their
// lines are found once the script is loaded.
Refusal readEdits(const QString& path, std::vector<PhraseEdit>& edits, std::vector<size_t>& reverts)
{
    QByteArray json;
    if (isStandardStream(path)) {
        // Far more than any list of edits; an endless pipe is refused, not swallowed.
        Result<QByteArray> input = readStandardInput(qint64(1) << 30);
        if (!input.ok())
            return input.error().message();
        json = std::move(input.value());
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
        json = file.readAll();
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isArray())
        return path.toStdString() + " is not a JSON array of edits: " + parseError.errorString().toStdString();
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const bool revert = object.value("original") == QJsonValue(true);
        if (!object.value("index").isDouble() || (!revert && !object.value("lines").isArray()))
            return "an edit needs an \"index\" number and a \"lines\" array, or \"original\": true";
        const qint64 index = object.value("index").toInteger(-1);
        if (index < 0)
            return "an edit's \"index\" is not a phrase's index: " + std::to_string(index);
        PhraseEdit edit{size_t(index), {}};
        if (revert) {
            reverts.push_back(edits.size());
            edits.push_back(std::move(edit));
            continue;
        }
        for (const QJsonValue& line : object.value("lines").toArray()) {
            std::string bytes;
            if (!line.isString() || !textFromJson(line.toString(), bytes))
                return "a line of edit " + std::to_string(edit.index) + " is not 8-bit text";
            edit.lines.push_back(std::move(bytes));
        }
        edits.push_back(std::move(edit));
    }
    return std::nullopt;
}

int exitStatusOf(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::Saved:
        return ExitOk;
    case SaveOutcome::ScriptError:
        return ExitScriptProblem;
    case SaveOutcome::Refused:
    case SaveOutcome::Declined:
    case SaveOutcome::FileFailed:
        break;
    }
    return ExitFileProblem;
}

void printEditNote(size_t index, const std::string& note)
{
    std::fprintf(stderr, "velmora: edit of phrase %zu: %s\n", index, windows1251ToUtf8(note).c_str());
}

// The lines of each revert in `edits`: the original of its phrase in the script's
// current letter form. False, after saying which phrase has none, when one lacks it.
bool revertToOriginals(const Workspace& workspace, const QString& file, std::vector<PhraseEdit>& edits,
                       const std::vector<size_t>& reverts)
{
    if (reverts.empty())
        return true;
    const std::optional<ScriptOriginal> original = originalOfArgument(file);
    bool all = true;
    for (size_t e : reverts) {
        if (edits[e].index >= workspace.Entries.size())
            continue; // the commit rule refuses an index outside the list
        if (auto revert = revertEdit(workspace, original ? &*original : nullptr, edits[e].index)) {
            edits[e] = std::move(*revert);
        } else {
            printEditNote(edits[e].index, "the phrase has no original in " + std::string(OrigFolder));
            all = false;
        }
    }
    return all;
}

void printSince(const std::vector<std::string>& lines, size_t from)
{
    for (size_t i = from; i < lines.size(); ++i)
        std::fprintf(stderr, "velmora: %s\n", lines[i].c_str());
}

// The history of a Save over a script of old/: each phrase an edit names as `apply`,
// each other phrase that changed (turned into Windows-1251 letters) as `rus`.
void recordApply(const std::string& name, const std::vector<std::string>& loaded, const std::vector<std::string>& saved,
                 const std::vector<PhraseEdit>& edits)
{
    std::set<size_t> edited;
    for (const PhraseEdit& edit : edits)
        edited.insert(edit.index);
    SavedScript save{name, {}};
    for (RecordedChange& change : phraseDifferences(entryTexts(loaded), entryTexts(saved))) {
        const ChangeKind kind = edited.count(change.index) ? ChangeKind::Apply : ChangeKind::Rus;
        save.changes.push_back({std::move(change), ChangeSource{kind}});
    }
    if (!save.changes.empty())
        tellRecorded(recordSaves({save}, QDateTime::currentDateTimeUtc()));
}

} // namespace

int runApply(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Loads a script, presses RUS if asked, commits each edit as OK in the Edit "
                                     "Phrase dialog does, and saves the script to OUT or over FILE.");
    parser.addPositionalArgument("FILE", "The script to edit; - reads it from standard input, with -o.");
    parser.addOption({"rus", "Turn the phrases from the game's font codes into Windows-1251 first."});
    parser.addOption({"edits",
                      "The edits: [{\"index\": N, \"lines\": [\"...\"]}, ...]; {\"index\": N, \"original\": true} "
                      "gives phrase N its original from orig/ back; - reads them from standard input.",
                      "EDITS.json"});
    parser.addOption({{"o", "output"}, "Save to OUT and leave FILE untouched; - writes to standard output.", "OUT"});
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments,
                                     "usage: velmora apply FILE [--rus] [--edits EDITS.json] [-o OUT]\n", 1, 1))
        return *done;
    const QString file = parser.positionalArguments().first();
    if (isStandardStream(file) && !parser.isSet("output")) {
        std::fputs("velmora: a script from standard input cannot be saved over; give -o OUT\n", stderr);
        return ExitUsage;
    }
    if (isStandardStream(file) && isStandardStream(parser.value("edits"))) {
        std::fputs("velmora: the script and the edits cannot both come from standard input\n", stderr);
        return ExitUsage;
    }

    std::vector<PhraseEdit> edits;
    std::vector<size_t> reverts;
    if (parser.isSet("edits")) {
        if (Refusal refusal = readEdits(parser.value("edits"), edits, reverts)) {
            std::fprintf(stderr, "velmora: %s\n", refusal->c_str());
            return ExitFileProblem;
        }
    }

    Workspace workspace;
    RecordingPort port;
    if (loadScriptArgument(workspace, port, file).outcome == LoadOutcome::Unreadable)
        return ExitFileProblem;
    const std::vector<std::string> loaded = workspace.Entries;
    // A script the loader could not read to its end is not rewritten by a batch; one
    // that failed the header check Save refuses itself.
    if (workspace.ErrorFlag) {
        std::fprintf(stderr, "velmora: %s has an error; nothing was written\n", workspace.CurrentPath.c_str());
        return ExitScriptProblem;
    }
    // The edits are Windows-1251: a script in font codes takes that form first, as the
    // editor turns it before OK.
    if (parser.isSet("rus")) {
        (void)SwitchCodePage(workspace);
    } else if (edits.size() > reverts.size() && SwitchCodePage(workspace) > 0) {
        // Only new text asks for it: an original goes back in the form the script has.
        std::fprintf(stderr, "velmora: %s\n", std::string(TurnedBeforeCommit).c_str());
    }
    if (!revertToOriginals(workspace, file, edits, reverts)) {
        std::fprintf(stderr, "velmora: nothing was written\n");
        return ExitFileProblem;
    }
    // New text goes through the same step as text typed into the dialog; an original
    // is the game's own text and goes to the commit rule as it is.
    bool keptOut = false;
    for (size_t e = 0; e < edits.size(); ++e) {
        if (std::find(reverts.begin(), reverts.end(), e) != reverts.end())
            continue;
        PhraseEdit& edit = edits[e];
        PreparedEdit prepared = prepareEdit(workspace, std::move(edit));
        edit = std::move(prepared.edit);
        const NewText& reports = prepared.reports;
        if (!reports.keptOut.empty())
            printEditNote(edit.index, keptOutText(reports.keptOut));
        if (!reports.replaced.empty())
            printEditNote(edit.index, replacementText(reports.replaced));
        if (reports.drawnAsOtherLetters)
            printEditNote(edit.index, std::string(DrawnAsOtherLetters));
        keptOut |= !reports.keptOut.empty();
    }
    const std::vector<CommitRefusal> refused = keptOut ? std::vector<CommitRefusal>{} : commitEdits(workspace, edits);
    for (const CommitRefusal& refusal : refused)
        printEditNote(edits[refusal.edit].index, refusal.reason);
    if (keptOut || !refused.empty()) {
        std::fprintf(stderr, "velmora: nothing was written\n");
        return ExitFileProblem;
    }

    const QString output = parser.value("output");
    // Saved over a script of old/ (without -o, or with -o naming it again): the game's
    // text is kept first, and the changes go into the history after.
    std::string name = oldScriptName(file);
    if (parser.isSet("output") && oldScriptName(output) != name)
        name.clear();
    if (!name.empty()) {
        OriginalKeeper keeper = keeperTellingStandardError();
        (void)keeper.keep(name, workspace.InputImage);
    }
    const size_t messagesBefore = port.messages.size();
    const StandardOutputFile standardOutput(QStringLiteral("script.ovl"));
    const std::string target = isStandardStream(output) ? standardOutput.path()
                               : parser.isSet("output") ? output.toStdString()
                                                        : workspace.CurrentPath;
    const SaveOutcome outcome = SaveScript(workspace, port, target);
    if (outcome != SaveOutcome::Saved)
        printSince(port.messages, messagesBefore);
    if (outcome == SaveOutcome::Saved && !name.empty())
        recordApply(name, loaded, workspace.Entries, edits);
    if (outcome == SaveOutcome::Saved && isStandardStream(output)) {
        if (auto error = standardOutput.send()) {
            std::fprintf(stderr, "velmora: %s\n", error->c_str());
            return ExitFileProblem;
        }
    }
    return exitStatusOf(outcome);
}

} // namespace velmora
