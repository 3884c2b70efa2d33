#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/project_arguments.h"
#include "exchange/exchange_file.h"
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
    if (script.keptAsItWas())
        return "not written, " + plural(int(script.refused.size()), "entry", "entries") + " refused";
    QByteArray summary = plural(script.replaced, "phrase", "phrases") + " replaced";
    if (script.alreadyApplied > 0)
        summary += ", " + QByteArray::number(script.alreadyApplied) + " already applied";
    if (!script.refused.empty())
        summary += ", " + QByteArray::number(qsizetype(script.refused.size())) + " refused";
    return summary;
}

// The refusals and notes go to standard error as compilers and msgfmt write theirs,
// so that an editor can jump to each; the summary stays on standard output.
void printReport(const ImportReport& report, const QString& file)
{
    const QByteArray fileName = file.toUtf8();
    for (const ScriptImport& script : report.scripts) {
        const QByteArray name = script.script.toUtf8();
        for (const RefusedEntry& refused : script.refused) {
            std::string reason(refusalReason(refused.reason));
            if (!refused.detail.empty())
                reason += " (" + refused.detail + ")";
            std::fprintf(stderr, "%s:%d: %s, phrase %d: %s\n", fileName.constData(), refused.fileLine, name.constData(),
                         refused.index, reason.c_str());
        }
        std::printf("%s: %s\n", name.constData(), summaryOf(script).constData());
        for (const EntryNote& note : script.notes) {
            std::fprintf(stderr, "%s:%d: %s, phrase %d: %s\n", fileName.constData(), note.fileLine, name.constData(),
                         note.index, note.text.c_str());
        }
    }
    for (const SkippedEntry& fuzzy : report.fuzzyEntries) {
        std::fprintf(stderr, "%s:%d: %s, phrase %d: fuzzy, not imported until the translator confirms it\n",
                     fileName.constData(), fuzzy.fileLine, fuzzy.script.toUtf8().constData(), fuzzy.index);
    }
    for (const std::string& note : report.originalNotes)
        std::fprintf(stderr, "velmora: %s\n", note.c_str());
    if (report.untranslated > 0)
        std::printf("%d entr%s without a translation\n", report.untranslated, report.untranslated == 1 ? "y" : "ies");
    if (report.fuzzy > 0)
        std::printf("%d fuzzy entr%s not imported\n", report.fuzzy, report.fuzzy == 1 ? "y" : "ies");
}

// The history of an import: each phrase an entry changed as `import`, with the file,
// the entry's line and its context; each phrase only the turn into Windows-1251
// letters changed as `rus`.
void recordImport(const ImportReport& report, const QString& file)
{
    std::vector<SavedScript> saves;
    for (const ScriptImport& script : report.scripts) {
        if (script.changes.empty())
            continue;
        SavedScript save{script.script.toLocal8Bit().toStdString(), {}};
        for (const ImportedChange& imported : script.changes) {
            ChangeSource source{ChangeKind::Rus};
            if (imported.fileLine > 0) {
                const QString context = script.script + ':' + QString::number(imported.change.index);
                source = {ChangeKind::Import, file.toStdString(), imported.fileLine, context.toStdString()};
            }
            save.changes.push_back({imported.change, std::move(source)});
        }
        saves.push_back(std::move(save));
    }
    if (!saves.empty())
        tellRecorded(recordSaves(saves, QDateTime::currentDateTimeUtc()));
}

Result<std::vector<ExchangeEntry>> readEntries(const QString& file)
{
    if (!isStandardStream(file))
        return readExchangeFile(file);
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
        "Commits the translations of a PO or CSV file to the scripts of old/, each as OK of the Edit Phrase dialog "
        "does, and saves each script once. A translation a phrase holds already is counted and left; one whose "
        "phrase changed since the export is refused with both texts. A script with any other refused entry is left "
        "untouched. The same file may be imported again.");
    parser.addPositionalArgument("FILE", "The exchange file: PO or CSV, told by its extension or its content; - "
                                         "reads it from standard input.");
    parser.addOption({"rus", "Take the sources of scripts without an original as decoded from the game's font "
                             "codes; give it when the export had it too."});
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora import FILE [--rus]\n", 1, 1))
        return *done;

    if (auto missing = requireOldFolder())
        return *missing;
    const QString file = parser.positionalArguments().first();
    Result<std::vector<ExchangeEntry>> entries = readEntries(file);
    if (!entries.ok()) {
        std::fprintf(stderr, "velmora: %s\n", entries.error().message().c_str());
        return ExitFileProblem;
    }
    const ImportReport report = importTranslations(entries.value(), parser.isSet("rus"));
    const QString fileName = isStandardStream(file) ? QString::fromLatin1(StandardInputName) : file;
    printReport(report, fileName);
    recordImport(report, fileName);
    if (report.allApplied())
        return ExitOk;
    // A refusal or a script error is the translator's to mend; a file the system
    // would not write is the machine's.
    const bool onlyFiles = std::all_of(report.scripts.begin(), report.scripts.end(),
                                       [](const ScriptImport& s) { return s.applied() || s.fileFailed; });
    return onlyFiles ? ExitFileProblem : ExitScriptProblem;
}

} // namespace velmora
