/*
 * Runs the history command: it brings a script's records up to date, reads them for the whole
 * script or one phrase, and prints them as text or JSON. The refresh has to come before the read,
 * or a change made by another program would be missing from the output. The two forms treat the
 * phrase texts differently: JSON keeps their bytes recoverable, while the plain form turns them
 * into readable letters.
 */
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/json_text.h"
#include "cli/phrase_argument.h"
#include "cli/project_arguments.h"
#include "format/letter_form.h"
#include "project/phrase_history.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short. Bytes that are
// not valid UTF-8 come out as replacement characters.
QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The file, line and context keys appear for an import alone; a reader of the JSON must not expect
// them with another kind.
QJsonObject sourceJson(const ChangeSource& source)
{
    // A string_view need not end in a zero byte, hence the explicit size in the conversion below.
    const std::string_view kind = changeKindName(source.kind);
    QJsonObject object{{"kind", QString::fromLatin1(kind.data(), qsizetype(kind.size()))}};
    if (source.kind == ChangeKind::Import) {
        object["file"] = utf8(source.file);
        object["line"] = source.line;
        object["context"] = utf8(source.context);
    }
    return object;
}

// Keeps the order of the records. The fields differ in encoding: the script's name is decoded by
// the system's locale, while before and after go byte by byte through jsonText, so that a byte
// 0xCF becomes U+00CF and the original bytes can be got back.
QJsonArray historyJson(const std::vector<HistoryRecord>& records)
{
    QJsonArray array;
    for (const HistoryRecord& record : records) {
        array.append(
            QJsonObject{{"time", QString::fromStdString(record.time)},
                        {"script", QString::fromLocal8Bit(record.script.data(), qsizetype(record.script.size()))},
                        {"index", qint64(record.index)},
                        {"before", jsonText(record.before)},
                        {"after", jsonText(record.after)},
                        {"source", sourceJson(record.source)}});
    }
    return array;
}

// A text as a terminal shows it: in readable letters, each line break as ↵. Font codes
// are turned as RUS turns them and said, so that a turn by RUS does not read as no
// change at all.
std::string shownText(const std::string& text)
{
    // Decided for each text on its own, so the before and after of one record may differ in
    // whether they carry the font codes note.
    const PhraseLetters letters = phraseLetters(text, false);
    const std::string shown = terminalText(readableText(text, letters));
    return letters == PhraseLetters::Font ? shown + " (the game's font codes)" : shown;
}

void printHistory(const std::vector<HistoryRecord>& records)
{
    for (const HistoryRecord& record : records) {
        std::printf("%s  %s:%zu  %s\n", record.time.c_str(), record.script.c_str(), record.index,
                    sourceDescription(record.source).c_str());
        // The temporary strings live until the whole printf call ends, which keeps their c_str()
        // pointers valid.
        std::printf("  before: %s\n  after:  %s\n", shownText(record.before).c_str(), shownText(record.after).c_str());
    }
}

} // namespace

int runHistory(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the history of a script of old/, or of one of its phrases, oldest first: each change that reached "
        "the file, with its time (UTC), the text before and after, and its source: dialog, replace, revert, rus, "
        "apply, import (with the file, the entry's line and its context), fill, update, or outside (found in the "
        "file, explained by no record).");
    parser.addPositionalArgument("SCRIPT[:INDEX]", "A script's name in old/; after the last colon, a phrase's index.");
    parser.addOption({"json", "Print the history as JSON."});
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora history SCRIPT[:INDEX] [--json]\n", 1, 1))
        return *done;
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    const PhraseArgument phrase = phraseArgument(parser.positionalArguments().first());
    // Refused here, before the name is looked up in the listing or handed to the refresh and the
    // history.
    if (!isPlainFileName(phrase.script)) {
        std::fprintf(stderr, "velmora: %s: not a script's name in %s\n", phrase.script.c_str(), OldFolder.data());
        return ExitUsage;
    }
    const std::vector<std::string> listed = listScripts(folder.path(OldFolder));
    // Decides two things below: whether the script is refreshed, and whether an empty history is
    // an error.
    const bool inOld = std::find(listed.begin(), listed.end(), phrase.script) != listed.end();
    // What another program changed since the last refresh is recorded first.
    if (inOld)
        refreshIndexQuietly(folder, {phrase.script});
    const HistoryRead read = readHistory(phrase.script, phrase.index, ProjectOptions{.folder = folder});
    if (!read.outcome.done()) {
        std::fprintf(stderr, "velmora: %s\n", read.outcome.reason.c_str());
        return ExitFileProblem;
    }
    // A script gone from old/ still has its records printed. One that is there but has no records
    // is a success: the plain form prints nothing and the JSON form an empty array.
    if (!inOld && read.records.empty()) {
        std::fprintf(stderr, "velmora: %s: no such script in %s, and no history of one\n", phrase.script.c_str(),
                     OldFolder.data());
        return ExitFileProblem;
    }
    if (parser.isSet("json"))
        std::fputs(QJsonDocument(historyJson(read.records)).toJson(QJsonDocument::Indented).constData(), stdout);
    else
        printHistory(read.records);
    return ExitOk;
}

} // namespace velmora
