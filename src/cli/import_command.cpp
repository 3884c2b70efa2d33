#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/project_arguments.h"
#include "exchange/exchange_file.h"
#include "exchange/po_file.h"
#include "exchange/translation_import.h"
#include "project/phrase_history.h"

namespace velmora {

namespace {

QByteArray plural(int count, const char* one, const char* many)
{
    return QByteArray::number(count) + ' ' + (count == 1 ? one : many);
}

// What was written of a script, on standard output.
QByteArray summaryOf(const ScriptImport& script)
{
    if (!script.failure.empty())
        return "not written: " + QByteArray::fromStdString(script.failure);
    QByteArray summary = plural(script.replaced, "phrase", "phrases") + " replaced";
    if (script.revised > 0)
        summary += ", " + QByteArray::number(script.revised) + " revised";
    if (script.alreadyApplied > 0)
        summary += ", " + QByteArray::number(script.alreadyApplied) + " already applied";
    if (!script.refused.empty())
        summary += ", " + QByteArray::number(qsizetype(script.refused.size())) + " refused";
    return summary;
}

// One line of standard error about an entry, as compilers and msgfmt write theirs,
// so that an editor can jump to each.
struct Diagnostic {
    int line = 0;
    bool error = false; // else a warning
    std::string text;
};

std::string entryName(const QString& script, int index)
{
    return script.toStdString() + ", phrase " + std::to_string(index) + ": ";
}

// The refusals are errors; the replacements, the hazards and the fuzzy entries left
// out are warnings. All in the order of their lines; the summary stays on standard
// output.
void printReport(const ImportReport& report, const ExchangeContent& content, const QString& file)
{
    const std::string fileName = file.toStdString();
    for (const std::string& notice : content.notices)
        std::fprintf(stderr, "%s: warning: %s\n", fileName.c_str(), notice.c_str());
    std::vector<Diagnostic> diagnostics;
    for (const ScriptImport& script : report.scripts) {
        for (const RefusedEntry& refused : script.refused) {
            std::string reason(refusalReason(refused.reason));
            if (!refused.detail.empty())
                reason += " (" + refused.detail + ")";
            diagnostics.push_back({refused.fileLine, true, entryName(script.script, refused.index) + reason});
        }
        for (const EntryNote& note : script.notes)
            diagnostics.push_back({note.fileLine, false, entryName(script.script, note.index) + note.text});
    }
    for (const SkippedEntry& fuzzy : report.fuzzyEntries) {
        diagnostics.push_back(
            {fuzzy.fileLine, false,
             entryName(fuzzy.script, fuzzy.index) + "fuzzy, not imported until the translator confirms it"});
    }
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (const Diagnostic& diagnostic : diagnostics) {
        std::fprintf(stderr, "%s:%d: %s: %s\n", fileName.c_str(), diagnostic.line,
                     diagnostic.error ? "error" : "warning", diagnostic.text.c_str());
    }
    for (const ScriptImport& script : report.scripts)
        std::printf("%s: %s\n", script.script.toUtf8().constData(), summaryOf(script).constData());
    for (const std::string& note : report.originalNotes)
        std::fprintf(stderr, "velmora: %s\n", note.c_str());
    if (report.historyLost)
        std::fprintf(stderr, "velmora: %s\n", report.historyLost->c_str());
    if (report.untranslated > 0)
        std::printf("%d entr%s without a translation\n", report.untranslated, report.untranslated == 1 ? "y" : "ies");
    if (report.fuzzy > 0)
        std::printf("%d fuzzy entr%s not imported\n", report.fuzzy, report.fuzzy == 1 ? "y" : "ies");
}

// The history of an import: each phrase an entry changed as `import`, with the file,
// the entry's line and its context; each phrase only the turn into Windows-1251
// letters changed as `rus`.
void recordImport(const WorkspaceFolder& folder, const ImportReport& report, const QString& file)
{
    std::vector<SavedScript> saves;
    for (const ScriptImport& script : report.scripts) {
        if (script.changes.empty())
            continue;
        SavedScript save{script.script.toLocal8Bit().toStdString(), {}};
        for (const ImportedChange& imported : script.changes) {
            ChangeSource source{ChangeKind::Rus};
            if (imported.fileLine > 0) {
                const QString context = phraseContext(script.script, int(imported.change.index));
                source = {ChangeKind::Import, file.toStdString(), imported.fileLine, context.toStdString()};
            }
            save.changes.push_back({imported.change, std::move(source)});
        }
        saves.push_back(std::move(save));
    }
    if (!saves.empty())
        tellRecorded(recordSaves(saves, QDateTime::currentDateTimeUtc(), ProjectOptions{.folder = folder}));
}

Result<ExchangeContent> readEntries(const WorkspaceFolder& folder, const QString& file)
{
    if (!isStandardStream(file))
        return readExchangeFile(file, folder);
    // Far more than any team's file; an endless pipe is refused, not swallowed.
    constexpr qint64 Limit = qint64(1) << 30;
    Result<QByteArray> input = readStandardInput(Limit);
    if (!input.ok())
        return input.error();
    return readExchangeBytes(input.value(), QString::fromLatin1(StandardInputName));
}

} // namespace

int runImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Commits the translations of a PO or CSV file to the scripts of old/, each entry on its own as OK of the "
        "Edit Phrase dialog does, and saves each script once. An entry the rules refuse is reported with its line "
        "and holds back no other. A translation a phrase holds already is counted and left; one whose phrase "
        "changed since the export is refused with both texts, unless the history in velmora.db shows that an "
        "earlier import of the same entry wrote it and nothing changed it since (revised). The same file may be "
        "imported again.");
    parser.addPositionalArgument("FILE", "The exchange file: PO or CSV, told by its extension or its content; - "
                                         "reads it from standard input.");
    parser.addOption({"rus", "Take the sources of scripts without an original as decoded from the game's font "
                             "codes; give it when the export had it too."});
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora import FILE [--rus]\n", 1, 1))
        return *done;

    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    const QString file = parser.positionalArguments().first();
    const QString fileName = isStandardStream(file) ? QString::fromLatin1(StandardInputName) : file;
    Result<ExchangeContent> content = readEntries(folder, file);
    if (!content.ok()) {
        std::fprintf(stderr, "velmora: %s\n", content.error().message().c_str());
        return ExitFileProblem;
    }
    // An empty file, or one of a header only, is no exchange file that export writes.
    if (content.value().entries.empty()) {
        std::fprintf(stderr, "velmora: no entries in %s\n", fileName.toUtf8().constData());
        return ExitFileProblem;
    }
    const ImportReport report = importTranslations(content.value().entries, parser.isSet("rus"), folder,
                                                   isStandardStream(file) ? QString() : file);
    printReport(report, content.value(), fileName);
    recordImport(folder, report, fileName);
    if (report.allApplied())
        return ExitOk;
    // A refusal or a script error is the translator's to mend; a file the system
    // would not write is the machine's.
    const bool onlyFiles = std::all_of(report.scripts.begin(), report.scripts.end(),
                                       [](const ScriptImport& s) { return s.applied() || s.fileFailed; });
    return onlyFiles ? ExitFileProblem : ExitScriptProblem;
}

} // namespace velmora
