/*
 * Loads one script and prints what the load produced as a single JSON object on standard output.
 * One Workspace and one RecordingPort are filled by the load, and the rest of the run turns their
 * contents into JSON. The phrase letters, the phrase states and the original texts are worked out
 * afterwards from the loaded entries. A script with an error is still dumped; an input that could
 * not be read at all prints no JSON.
 */
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/json_text.h"
#include "cli/original_arguments.h"
#include "cli/project_arguments.h"
#include "session/phrase_states.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"

namespace velmora {

int runDump(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Loads a script as the editor does and prints what the load found, as JSON.");
    parser.addPositionalArgument("FILE", "The script to load; - reads it from standard input.");
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora dump FILE\n", 1, 1))
        return *done;

    const QString file = parser.positionalArguments().first();
    Workspace workspace;
    RecordingPort port;
    const WorkspaceFolder folder = workspaceOf(parser);
    const LoadResult load = loadScriptArgument(workspace, port, folder, file, LoadOptions{.trace = Trace::Lines});
    // loadScriptArgument has already told standard error why, so nothing more is printed here.
    if (load.outcome == LoadOutcome::Unreadable)
        return ExitFileProblem;
    if (const std::string name = oldScriptName(folder, file); !name.empty())
        refreshIndexQuietly(folder, {name});

    QJsonObject dump;
    dump["log"] = jsonTextArray(port.log);
    dump["messages"] = jsonTextArray(port.messages);
    dump["entries"] = jsonTextArray(workspace.Entries);
    dump["phrase_offsets"] = jsonNumberArray(workspace.PhraseOffsets);
    dump["address_table"] = jsonNumberArray(workspace.AddressTable);
    dump["control_trail"] = jsonNumberArray(workspace.ControlTrail);
    dump["trace"] = jsonTextArray(workspace.TraceList);
    dump["error"] = load.metError();
    QJsonArray letters;
    for (PhraseLetters phrase : scriptLetters(workspace).phrases) {
        const std::string_view name = letterName(phrase);
        letters.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    // Names are passed with their length because a string_view need not end in a null byte.
    dump["letters"] = letters;
    const std::optional<ScriptOriginal> original = originalOfArgument(folder, file);
    QJsonArray states;
    QJsonArray originals;
    // Without an original the null pointer is passed, and the loop below relies on every state
    // then being Unknown: only that keeps it from dereferencing an empty optional.
    const std::vector<PhraseState> phraseState = phraseStates(workspace.Entries, original ? &*original : nullptr);
    for (size_t i = 0; i < phraseState.size(); ++i) {
        const std::string_view name = stateName(phraseState[i]);
        states.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
        // An Unknown phrase gets a JSON null, so index i means the same phrase in both arrays.
        originals.append(phraseState[i] == PhraseState::Unknown ? QJsonValue() : jsonText(original->entries[i]));
    }
    dump["states"] = states;
    dump["originals"] = originals;
    std::fputs(QJsonDocument(dump).toJson(QJsonDocument::Indented).constData(), stdout);
    // A script error is reported only by the "error" key; the exit status stays 0.
    return ExitOk;
}

} // namespace velmora
