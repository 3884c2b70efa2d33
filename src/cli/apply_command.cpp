#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/original_arguments.h"
#include "cli/project_arguments.h"
#include "edit/code_page_switch.h"
#include "exchange/edit_list.h"
#include "format/windows1251.h"
#include "project/phrase_history.h"
#include "session/outdated_marks.h"
#include "session/script_change.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace velmora {

namespace {

// The edits of EDITS.json, or of standard input for "-".
EditList readEdits(const WorkspaceFolder& folder, const QString& path)
{
    QByteArray json;
    if (isStandardStream(path)) {
        // Far more than any list of edits; an endless pipe is refused, not swallowed.
        Result<QByteArray> input = readStandardInput(qint64(1) << 30);
        if (!input.ok())
            return EditList{{}, input.error().message()};
        json = std::move(input.value());
    } else {
        QFile file(QString::fromLocal8Bit(folder.path(path.toLocal8Bit().toStdString()).c_str()));
        if (!file.open(QIODevice::ReadOnly))
            return EditList{{}, "cannot read " + path.toStdString() + ": " + file.errorString().toStdString()};
        json = file.readAll();
    }
    return readEditList(json, path.toStdString());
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

void printEditNote(size_t edit, size_t index, const std::string& note)
{
    std::fprintf(stderr, "velmora: %s: %s\n", editName(edit, index).c_str(), windows1251ToUtf8(note).c_str());
}

// The history of a Save over a script of old/: each phrase an edit named as `apply`,
// each other phrase the change turned into Windows-1251 letters as `rus`.
void recordApply(const WorkspaceFolder& folder, const std::string& name, const std::vector<PhraseChange>& changes)
{
    if (!changes.empty())
        tellRecorded(recordSaves({savedScript(name, changes)}, QDateTime::currentDateTimeUtc(),
                                 ProjectOptions{.folder = folder}));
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
                      "The edits: [{\"index\": N, \"lines\": [\"...\"]}, ...] with each byte b as U+00bb, or "
                      "{\"index\": N, \"text\": \"...\"} in UTF-8 with \\n between the lines; {\"index\": N, "
                      "\"original\": true} gives phrase N its original from orig/ back; - reads them from standard "
                      "input.",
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

    const WorkspaceFolder folder = workspaceOf(parser);
    std::vector<PhraseEdit> edits;
    if (parser.isSet("edits")) {
        EditList list = readEdits(folder, parser.value("edits"));
        if (!list.ok()) {
            std::fprintf(stderr, "velmora: %s\n", list.refusal.c_str());
            return ExitFileProblem;
        }
        edits = std::move(list.edits);
    }

    Workspace workspace;
    RecordingPort port;
    const LoadResult load = loadScriptArgument(workspace, port, folder, file);
    if (load.outcome == LoadOutcome::Unreadable)
        return ExitFileProblem;
    // A script the loader could not read to its end is not rewritten by a batch; one
    // that failed the header check Save refuses itself.
    if (load.metError()) {
        std::fprintf(stderr, "velmora: %s has an error; nothing was written\n", workspace.CurrentPath.c_str());
        return ExitScriptProblem;
    }
    // The edits are Windows-1251: a script in font codes takes that form first, as the
    // editor turns it before OK; an original goes back in the form the script has then.
    const std::optional<ScriptOriginal> original =
        std::any_of(edits.begin(), edits.end(), [](const PhraseEdit& e) { return e.text == EditText::Original; })
            ? originalOfArgument(folder, file)
            : std::nullopt;
    ChangeRequest request{std::move(edits), ChangeKind::Apply, ChangePolicy::AllOrNone, parser.isSet("rus")};
    request.original = original ? &*original : nullptr;
    const ChangeOutcome changed = changeScript(workspace, request);
    if (changed.turned > 0 && !request.turn)
        std::fprintf(stderr, "velmora: %s\n", std::string(TurnedBeforeCommit).c_str());
    for (const EditNote& note : changed.notes) {
        const size_t index = request.edits[note.edit].index;
        if (!note.reports.replaced.empty())
            printEditNote(note.edit, index, replacementText(note.reports.replaced));
        if (note.reports.drawnAsOtherLetters)
            printEditNote(note.edit, index, std::string(DrawnAsOtherLetters));
    }
    for (const CommitRefusal& refusal : changed.refusals)
        printEditNote(refusal.edit, request.edits[refusal.edit].index, refusal.reason);
    if (changed.refused()) {
        std::fprintf(stderr, "velmora: nothing was written\n");
        return ExitFileProblem;
    }

    const QString output = parser.value("output");
    // Saved over a script of old/ (without -o, or with -o naming it again): the game's
    // text is kept first, and the changes go into the history after.
    std::string name = oldScriptName(folder, file);
    if (parser.isSet("output") && oldScriptName(folder, output) != name)
        name.clear();
    if (!name.empty()) {
        OriginalKeeper keeper = keeperTellingStandardError(folder);
        (void)keeper.keep(name, workspace.InputImage);
    }
    const StandardOutputFile standardOutput(QStringLiteral("script.ovl"));
    const std::string target = isStandardStream(output) ? standardOutput.path()
                               : parser.isSet("output") ? output.toStdString()
                                                        : workspace.CurrentPath;
    const SaveResult saved = SaveScript(workspace, port, SaveOptions{.target = target});
    if (saved.outcome != SaveOutcome::Saved)
        std::fprintf(stderr, "velmora: %s\n", saved.reason.c_str());
    if (saved.outcome == SaveOutcome::Saved && !name.empty()) {
        recordApply(folder, name, changed.changes);
        // Each edited phrase was looked at, as OK looks at it: an outdated one is settled.
        std::set<size_t> settled;
        for (const PhraseEdit& edit : request.edits)
            settled.insert(edit.index);
        if (auto error = keepHoldingMarks(name, workspace.Entries, settled, folder)) {
            std::fprintf(stderr, "velmora: %s\n", error->message().c_str());
            return ExitFileProblem;
        }
    }
    if (saved.outcome == SaveOutcome::Saved && isStandardStream(output)) {
        if (auto error = standardOutput.send()) {
            std::fprintf(stderr, "velmora: %s\n", error->c_str());
            return ExitFileProblem;
        }
    }
    return exitStatusOf(saved.outcome);
}

} // namespace velmora
