/*
 * Runs the suggest command: finds the phrase that SCRIPT:INDEX names, works out the original to
 * ask with, and prints the matches from the game's memory as text or JSON. Each check prepares the
 * next step: the name is looked up in the listing of old/, the script is loaded, and the index is
 * held against its phrases. The game's memory is loaded only after all of them have passed.
 * Problems found on the way go to standard error, apart from the suggestions on standard output.
 */
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/json_text.h"
#include "cli/phrase_argument.h"
#include "cli/project_arguments.h"
#include "exchange/game_memory_load.h"
#include "load/load_script.h"
#include "project/open_script_memory.h"
#include "session/script_listing.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"

namespace velmora {

namespace {

// Every key is in every object, and null tells the two kinds apart: a suggestion with an index
// comes from a script of the game and has a null "memory"; one without comes from a memory file
// and has a null "script" and "index".
QJsonObject suggestionJson(const Suggestion& suggestion)
{
    QJsonArray marked;
    // Each span becomes a pair [from, to], where `to` is the position just after the word.
    for (const WordSpan& word : suggestion.marked)
        marked.append(QJsonArray{int(word.from), int(word.to)});
    const QString source = QString::fromLocal8Bit(suggestion.source.data(), qsizetype(suggestion.source.size()));
    const bool game = suggestion.index.has_value();
    return QJsonObject{{"score", suggestion.score},
                       {"exact", suggestion.exact},
                       {"script", game ? QJsonValue(source) : QJsonValue()},
                       {"index", game ? QJsonValue(qint64(*suggestion.index)) : QJsonValue()},
                       {"memory", game ? QJsonValue() : QJsonValue(source)},
                       {"original", jsonText(suggestion.original)},
                       {"translation", jsonText(suggestion.translation)},
                       {"marked", marked}};
}

// The original with each word where it differs in brackets.
std::string markedText(const Suggestion& suggestion)
{
    std::string text;
    // The end of the last word copied. The spans must be in order and must not overlap, or
    // word.from - at would wrap around. For "one two six" with the span 4 to 7, the loop adds "one
    // " and "[two]", and the return adds " six".
    size_t at = 0;
    for (const WordSpan& word : suggestion.marked) {
        // The pieces are cut from the 8-bit original and converted afterwards, because the spans
        // count its bytes and a Cyrillic letter takes two in UTF-8.
        text += terminalText(std::string_view(suggestion.original).substr(at, word.from - at)) + "[" +
                terminalText(std::string_view(suggestion.original).substr(word.from, word.to - word.from)) + "]";
        at = word.to;
    }
    return text + terminalText(std::string_view(suggestion.original).substr(at));
}

void printSuggestions(const PhraseArgument& phrase, const std::string& original,
                      const std::vector<Suggestion>& suggestions)
{
    // The index is read without a test: the caller must have made sure there is one, as runSuggest
    // does with its usage check.
    std::printf("%s:%zu  %s\n", phrase.script.c_str(), *phrase.index, terminalText(original).c_str());
    if (suggestions.empty())
        std::printf("  no suggestions\n");
    for (const Suggestion& suggestion : suggestions) {
        // A phrase of the game is shown as SCRIPT:INDEX, the form this command takes as its
        // argument.
        const std::string source = suggestion.index ? suggestion.source + ":" + std::to_string(*suggestion.index)
                                                    : std::string(MemoryFolder) + suggestion.source;
        std::printf("  %3d  %s  %s\n", suggestion.score, source.c_str(), markedText(suggestion).c_str());
        std::printf("       %s\n", terminalText(suggestion.translation).c_str());
    }
}

} // namespace

int runSuggest(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the suggestions for a phrase of a script of old/, as the Edit Phrase dialog lists them: the "
        "translated phrases of the whole game and the pairs of the translation memories in tm/ whose original is "
        "the phrase's (100) or shares most of its words (75 and up: 100 x (1 - the words that differ / the larger "
        "word count), capitals and ё as е alike), at most five. A memory's pair scores a point less than the "
        "game's same match. Each names its script and phrase, or its memory file, and the words where the "
        "originals differ are in brackets.");
    parser.addPositionalArgument("SCRIPT:INDEX",
                                 "A script's name in old/ and, after the last colon, a phrase's index.");
    parser.addOption({"json", "Print the suggestions as JSON."});
    addCommonOptions(parser);
    const char* usage = "usage: velmora suggest SCRIPT:INDEX [--json]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 1, 1))
        return *done;
    const PhraseArgument phrase = phraseArgument(parser.positionalArguments().first());
    // The index is optional to phraseArgument but not here. The name is joined to old/ further
    // down, so it has to be a plain file name.
    if (!phrase.index || !isPlainFileName(phrase.script)) {
        std::fputs(usage, stderr);
        return ExitUsage;
    }
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    const std::vector<std::string> listed = listScripts(folder.path(OldFolder));
    // The listing decides, not the file's existence: a file in old/ that listScripts leaves out is
    // refused as well.
    if (std::find(listed.begin(), listed.end(), phrase.script) == listed.end()) {
        std::fprintf(stderr, "velmora: %s: no such script in %s\n", phrase.script.c_str(), OldFolder.data());
        return ExitFileProblem;
    }

    Workspace ws;
    ws.Folder = folder;
    RecordingPort port;
    const LoadResult load = loadScriptAt(ws, port, std::string(OldFolder) + phrase.script);
    // Only an unreadable script ends the command. After any other outcome the work goes on with
    // the phrases the workspace holds.
    if (load.outcome == LoadOutcome::Unreadable) {
        std::fprintf(stderr, "velmora: %s\n", load.problem().c_str());
        return ExitFileProblem;
    }
    // Indexes count from 0: in a script of three phrases 2 is the last and 3 is refused, and a
    // script without phrases refuses every index.
    if (*phrase.index >= ws.Entries.size()) {
        std::fprintf(stderr, "velmora: %s: there is no phrase %zu: the script has %zu\n", phrase.script.c_str(),
                     *phrase.index, ws.Entries.size());
        return ExitFileProblem;
    }
    const size_t index = *phrase.index;
    const std::optional<ScriptOriginal> original = readOriginal(phrase.script, folder);
    // A script may have no original in orig/; the query then gets a null pointer and has only the
    // loaded script to go by.
    const std::string asked = suggestionQuery(ws, original ? &*original : nullptr, index);

    LoadedMemory loaded = loadGameMemory(ProjectOptions{.folder = folder});
    tellMemoryRead(loaded);
    const std::vector<Suggestion> suggestions = loaded.memory.suggest(asked, PhrasePlace{phrase.script, index});
    if (parser.isSet("json")) {
        QJsonArray list;
        for (const Suggestion& suggestion : suggestions)
            list.append(suggestionJson(suggestion));
        const QJsonObject result{{"script", QString::fromLocal8Bit(phrase.script.c_str())},
                                 {"index", qint64(index)},
                                 {"original", jsonText(asked)},
                                 {"suggestions", list}};
        // The temporary byte array lives until fputs returns, so its pointer is good for the call.
        // Indented JSON ends with a line break of its own.
        std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
    } else {
        printSuggestions(phrase, asked, suggestions);
    }
    return ExitOk;
}

} // namespace velmora
