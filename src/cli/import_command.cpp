#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/acceptance_store.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/project_arguments.h"
#include "exchange/exchange_file.h"
#include "exchange/po_file.h"
#include "exchange/translation_import.h"
#include "project/phrase_history.h"
#include "project/project_connection.h"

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

// An exchange file as import read it: its name in the messages, and what it holds.
struct ReadFile {
    QString name;
    ExchangeContent content;
};

// The refusals are errors; the replacements, the hazards, the checks' warnings and the
// fuzzy entries left out are warnings. File by file in the order they were read, what
// concerns a whole file first and then all in the order of their lines; the summary
// stays on standard
// output.
void printReport(const ImportReport& report, const std::vector<ReadFile>& files)
{
    std::map<QString, size_t> order;
    for (size_t f = 0; f < files.size(); ++f)
        order.emplace(files[f].name, f);
    std::vector<std::vector<Diagnostic>> diagnostics(files.size());
    // Every entry was read from one of the files; the first stands in for none.
    auto add = [&](const QString& file, Diagnostic diagnostic) {
        const auto at = order.find(file);
        diagnostics[at == order.end() ? 0 : at->second].push_back(std::move(diagnostic));
    };
    for (const ScriptImport& script : report.scripts) {
        for (const RefusedEntry& refused : script.refused) {
            add(refused.file, {refused.fileLine, true,
                               entryName(script.script, refused.index) + refusalText(refused.reason, refused.detail)});
        }
        for (const EntryNote& note : script.notes)
            add(note.file, {note.fileLine, false, entryName(script.script, note.index) + note.text});
    }
    for (const SkippedEntry& fuzzy : report.fuzzyEntries) {
        add(fuzzy.file,
            {fuzzy.fileLine, false,
             entryName(fuzzy.script, fuzzy.index) + "fuzzy, not imported until the translator confirms it"});
    }
    for (size_t f = 0; f < files.size(); ++f) {
        const std::string fileName = files[f].name.toStdString();
        for (const std::string& notice : files[f].content.notices)
            std::fprintf(stderr, "%s: warning: %s\n", fileName.c_str(), notice.c_str());
        std::stable_sort(diagnostics[f].begin(), diagnostics[f].end(),
                         [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
        for (const Diagnostic& diagnostic : diagnostics[f]) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", fileName.c_str(), diagnostic.line,
                         diagnostic.error ? "error" : "warning", diagnostic.text.c_str());
        }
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

// What the history records of a script an import saved: each phrase an entry changed
// as `import`, with the file, the entry's line and its context; each phrase only the
// turn into Windows-1251 letters changed as `rus`. Nothing for a script not saved.
std::optional<SavedScript> savedOf(ScriptImport& script)
{
    if (script.changes.empty())
        return std::nullopt;
    SavedScript save{script.script.toLocal8Bit().toStdString(), {}, std::move(script.rows)};
    for (const ImportedChange& imported : script.changes) {
        ChangeSource source{ChangeKind::Rus};
        if (imported.fileLine > 0) {
            const QString context = phraseContext(script.script, int(imported.change.index));
            source = {ChangeKind::Import, imported.file.toStdString(), imported.fileLine, context.toStdString()};
        }
        save.changes.push_back({imported.change, std::move(source)});
    }
    return save;
}

struct RecordedImport {
    ImportReport report;
    ProjectOutcome recorded;
};

// The import, with each saved script's changes and index rows recorded in velmora.db
// as soon as its turn comes, by this thread's one connection: the rows of a thousand
// scripts are never held at once. The import runs all the same where the database
// cannot be used.
RecordedImport importAndRecord(const std::vector<ExchangeEntry>& entries, bool rus, const WorkspaceFolder& folder,
                               const AcceptedChecks& accepted, int jobs)
{
    RecordedImport run;
    bool imported = false;
    // What was recorded, without the rows: recorded again into the new database that
    // takes the place of one found damaged on the way.
    std::vector<SavedScript> recorded;
    const QDateTime time = QDateTime::currentDateTimeUtc();
    run.recorded = withProject(ProjectAccess::Write, ProjectOptions{.folder = folder}, [&](SqliteConnection& db) {
        SaveRecords records(db, folder, time);
        if (imported) {
            for (const SavedScript& saved : recorded) {
                if (!records.record(saved))
                    return;
            }
            return;
        }
        imported = true;
        run.report = importTranslations(entries, rus, folder, accepted, jobs, [&](ScriptImport& script) {
            std::optional<SavedScript> saved = savedOf(script);
            if (!saved)
                return;
            (void)records.record(*saved);
            saved->rows.reset();
            recorded.push_back(std::move(*saved));
        });
    });
    if (!imported)
        run.report = importTranslations(entries, rus, folder, accepted, jobs);
    return run;
}

// The translator's acceptances of the scripts the files name; `historyLost` receives
// the message of a damaged velmora.db that the read set aside.
AcceptedChecks acceptancesOf(const WorkspaceFolder& folder, const std::vector<ExchangeEntry>& entries,
                             std::optional<std::string>& historyLost)
{
    std::set<QString> scripts;
    for (const ExchangeEntry& entry : entries)
        scripts.insert(entry.script);
    const ProjectAcceptances acceptances = workspaceAcceptances(folder);
    std::map<std::string, AcceptedChecks, std::less<>> byScript = acceptances.acceptedByScript();
    AcceptedChecks accepted;
    for (const QString& script : scripts) {
        const auto found = byScript.find(script.toLocal8Bit().toStdString());
        if (found != byScript.end())
            accepted.merge(found->second);
    }
    historyLost = acceptances.historyLost();
    return accepted;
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

// Each argument as the files it names: a file itself, a folder its exchange files in
// name order, "-" standard input. A file named twice, by any path, is read once.
// Standard error says why when a folder holds none.
std::optional<QStringList> filesOfArguments(const WorkspaceFolder& folder, const QStringList& arguments)
{
    QStringList files;
    std::set<QString> seen;
    for (const QString& argument : arguments) {
        const QString path = QString::fromLocal8Bit(folder.path(argument.toLocal8Bit().toStdString()).c_str());
        QStringList named = {argument};
        if (!isStandardStream(argument) && QFileInfo(path).isDir()) {
            named = exchangeFilesOfFolder(argument, folder);
            if (named.isEmpty()) {
                std::fprintf(stderr, "velmora: %s: no PO or CSV files in the folder\n", qPrintable(argument));
                return std::nullopt;
            }
        }
        for (const QString& file : named) {
            const QString canonical =
                isStandardStream(file)
                    ? file
                    : QFileInfo(QString::fromLocal8Bit(folder.path(file.toLocal8Bit().toStdString()).c_str()))
                          .canonicalFilePath();
            // A file that does not exist has no canonical path: it is refused as it is read.
            if (canonical.isEmpty() || seen.insert(canonical).second)
                files.append(file);
        }
    }
    return files;
}

} // namespace

int runImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Commits the translations of PO and CSV files to the scripts of old/, each entry on its own as OK of the "
        "Edit Phrase dialog does, and saves each script once. An entry the rules refuse is reported with its file "
        "and line and holds back no other. A translation a phrase holds already is counted and left; one whose "
        "phrase changed since the export is refused with both texts, unless the history in velmora.db shows that an "
        "earlier import of the same entry wrote it and nothing changed it since (revised). The same files may be "
        "imported again; a folder of one file per script (export --split) imports as the one file would.");
    parser.addPositionalArgument("FILE|FOLDER",
                                 "Exchange files: PO or CSV, told by the extension or the content; a folder stands "
                                 "for its *.po and *.csv files in name order; - reads one from standard input.",
                                 "FILE|FOLDER...");
    parser.addOption({"rus", "Take the sources of scripts without an original as decoded from the game's font "
                             "codes; give it when the export had it too."});
    addJobsOption(parser);
    addCommonOptions(parser);
    const char* const usage = "usage: velmora import FILE|FOLDER... [--rus] [--jobs N]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 1, std::numeric_limits<qsizetype>::max()))
        return *done;
    const std::optional<int> jobs = jobsOf(parser, usage);
    if (!jobs)
        return ExitUsage;

    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    if (parser.positionalArguments().count(QStringLiteral("-")) > 1) {
        std::fputs("velmora: standard input (-) can be read only once\n", stderr);
        return ExitUsage;
    }
    const std::optional<QStringList> files = filesOfArguments(folder, parser.positionalArguments());
    if (!files)
        return ExitFileProblem;
    std::vector<ReadFile> read;
    std::vector<ExchangeEntry> entries;
    for (const QString& file : *files) {
        Result<ExchangeContent> content = readEntries(folder, file);
        if (!content.ok()) {
            std::fprintf(stderr, "velmora: %s\n", content.error().message().c_str());
            return ExitFileProblem;
        }
        // The entries are kept once, here; the report needs only the file's notices.
        std::move(content.value().entries.begin(), content.value().entries.end(), std::back_inserter(entries));
        content.value().entries.clear();
        content.value().entries.shrink_to_fit();
        read.push_back(
            {isStandardStream(file) ? QString::fromLatin1(StandardInputName) : file, std::move(content.value())});
    }
    // Empty files, or files of a header only, are no exchange files that export writes;
    // among others, such a file is a script without phrases.
    if (entries.empty()) {
        QStringList names;
        for (const ReadFile& file : read)
            names.append(file.name);
        std::fprintf(stderr, "velmora: no entries in %s\n", names.join(QStringLiteral(", ")).toUtf8().constData());
        return ExitFileProblem;
    }
    std::optional<std::string> historyLost;
    const AcceptedChecks accepted = acceptancesOf(folder, entries, historyLost);
    RecordedImport run = importAndRecord(entries, parser.isSet("rus"), folder, accepted, *jobs);
    ImportReport& report = run.report;
    if (historyLost)
        report.historyLost = historyLost;
    printReport(report, read);
    if (std::any_of(report.scripts.begin(), report.scripts.end(),
                    [](const ScriptImport& script) { return !script.changes.empty(); }))
        tellRecorded(run.recorded);
    if (report.allApplied())
        return ExitOk;
    // A refusal or a script error is the translator's to mend; a file the system
    // would not write is the machine's.
    const bool onlyFiles = std::all_of(report.scripts.begin(), report.scripts.end(),
                                       [](const ScriptImport& s) { return s.applied() || s.fileFailed; });
    return onlyFiles ? ExitFileProblem : ExitScriptProblem;
}

} // namespace velmora
