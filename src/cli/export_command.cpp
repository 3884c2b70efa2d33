#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/project_arguments.h"
#include "cli/script_arguments.h"
#include "exchange/exchange_formats.h"
#include "exchange/phrase_export.h"
#include "exchange/tmx_file.h"

namespace velmora {

namespace {

// The time the header of a PO file or a translation memory names: SOURCE_DATE_EPOCH
// when the environment sets it, so that the same scripts export to the same bytes.
std::optional<QDateTime> creationTime()
{
    if (!qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
        return QDateTime::currentDateTimeUtc();
    bool number = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&number);
    if (!number || seconds < 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Import finds a script by its name in old/, so two scripts of one name cannot share
// an exchange file: their entries would be one entry twice.
std::optional<std::pair<std::string, std::string>> sharedName(const std::vector<ScriptFile>& scripts)
{
    std::map<QString, const ScriptFile*> byName;
    for (const ScriptFile& script : scripts) {
        const auto [at, added] = byName.emplace(script.name, &script);
        if (!added)
            return std::pair{at->second->path, script.path};
    }
    return std::nullopt;
}

// The form an output file's own ending names (x.csv: csv, x.pot: pot), else the first form.
const ExchangeFormatRow& formatOfOutput(const QString& output)
{
    const std::string suffix = QFileInfo(output).suffix().toLower().toStdString();
    for (const ExchangeFormatRow& row : exchangeFormats()) {
        if (row.endings.front() == suffix)
            return row;
    }
    return exchangeFormats().front();
}

// A translation memory is no exchange file: its units are pairs of texts, not
// phrases, and import never reads one.
constexpr const char* MemoryFormat = "tmx";

// The languages of a memory's two sides, from --source-lang and --target-lang, or
// nothing after a message when they name no language or the same one: a tool that
// picks a unit's sides by their language must tell them apart.
std::optional<MemoryLanguages> memoryLanguages(const QCommandLineParser& parser, bool memory, const char* usage)
{
    MemoryLanguages languages;
    if (!memory) {
        if (!parser.isSet("source-lang") && !parser.isSet("target-lang"))
            return languages;
        std::fprintf(stderr,
                     "velmora: --source-lang and --target-lang belong to a translation memory (--format %s)\n%s",
                     MemoryFormat, usage);
        return std::nullopt;
    }
    if (parser.isSet("source-lang"))
        languages.source = parser.value("source-lang");
    if (parser.isSet("target-lang"))
        languages.target = parser.value("target-lang");
    for (const QString& language : {languages.source, languages.target}) {
        if (!isLanguageTag(language)) {
            std::fprintf(stderr, "velmora: '%s' is no language tag such as ru, ru-RU or ru-x-game\n%s",
                         qPrintable(language), usage);
            return std::nullopt;
        }
    }
    if (languages.source.compare(languages.target, Qt::CaseInsensitive) == 0) {
        std::fprintf(stderr,
                     "velmora: the source and the target language are both %s: a tool could not tell a unit's "
                     "sides apart\n%s",
                     qPrintable(languages.source), usage);
        return std::nullopt;
    }
    return languages;
}

// The file of a script in a folder of one file per script: its name without ".ovl"
// (in any case) and the form's ending, as a translation platform's file mask
// ("DIR/*.po") finds it.
QString splitFileName(const QString& script, const ExchangeFormatRow& format)
{
    const QString stem = script.endsWith(QStringLiteral(".ovl"), Qt::CaseInsensitive) ? script.chopped(4) : script;
    return stem + QChar('.') +
           QString::fromLatin1(format.endings.front().data(), qsizetype(format.endings.front().size()));
}

// One file per script into `folder`, each whole with its own header; a script
// without phrases has one too, so that the folder lists every script. Returns the
// exit status.
int writeSplitFiles(const QString& folder, const std::vector<ScriptFile>& scripts,
                    const std::vector<ExchangeEntry>& entries, const ExchangeFormatRow& format,
                    const QDateTime& created, const WorkspaceFolder& workspace)
{
    std::map<QString, const ScriptFile*> files;
    for (const ScriptFile& script : scripts) {
        const auto [at, added] = files.emplace(splitFileName(script.name, format), &script);
        if (!added) {
            std::fprintf(stderr, "velmora: %s and %s would both be written to %s\n", at->second->path.c_str(),
                         script.path.c_str(), qPrintable(at->first));
            return ExitUsage;
        }
    }
    if (!QDir().mkpath(QString::fromLocal8Bit(workspace.path(folder.toLocal8Bit().toStdString()).c_str()))) {
        std::fprintf(stderr, "velmora: cannot make the folder %s\n", qPrintable(folder));
        return ExitFileProblem;
    }
    const QString prefix = folder.endsWith(QChar('/')) ? folder : folder + QChar('/');
    for (const auto& [name, script] : files) {
        const QString& scriptName = script->name;
        std::vector<ExchangeEntry> own;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(own),
                     [&](const ExchangeEntry& entry) { return entry.script == scriptName; });
        if (auto error = writeOutputArgument(prefix + name, format.write(own, created), workspace)) {
            std::fprintf(stderr, "velmora: cannot write %s\n", error->c_str());
            return ExitFileProblem;
        }
    }
    return ExitOk;
}

} // namespace

int runExport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes every phrase of the scripts into one PO or CSV file for translation, or a template (POT) for "
        "msgmerge: one entry per phrase, in the order of the file list and then of the phrase list. Where a script "
        "has its original in orig/, the source is the original in readable letters and the translation the phrase "
        "where it is translated. Scripts are named by their file names, as import looks them up in old/. A "
        "translation memory (--format tmx, TMX 1.4b) holds the translated phrases alone: each distinct pair of an "
        "original and its translation once, for another tool's memory or for tm/.");
    parser.addPositionalArgument("SCRIPT|FOLDER", "Scripts, or folders of scripts (default: old/).",
                                 "[SCRIPT|FOLDER...]");
    parser.addOption({{"o", "output"}, "Write to FILE instead of standard output (- is standard output).", "FILE"});
    parser.addOption({"format",
                      "po, pot, csv or tmx (default: po, or the form an output file's ending names: *.pot, *.csv, "
                      "*.tmx).",
                      "FORMAT"});
    parser.addOption({"rus", "Decode the phrases of scripts without an original from the game's font codes, as RUS "
                             "does; an original's text is always decoded."});
    parser.addOption({"split",
                      "Write one file per script into DIR, named as the script without .ovl and the form's "
                      "ending (intro.po, or intro.pot with --format pot), for a translation platform's component "
                      "over DIR/*.po; import takes the folder.",
                      "DIR"});
    parser.addOption({"source-lang", "The language of a translation memory's originals (default: ru-x-game).", "TAG"});
    parser.addOption({"target-lang", "The language of a translation memory's translations (default: ru).", "TAG"});
    addJobsOption(parser);
    addCommonOptions(parser);
    const char* const usage = "usage: velmora export [SCRIPT|FOLDER]... [-o FILE | --split DIR] "
                              "[--format po|pot|csv|tmx] [--rus] [--source-lang TAG] [--target-lang TAG] [--jobs N]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 0, std::numeric_limits<qsizetype>::max()))
        return *done;
    const std::optional<int> jobs = jobsOf(parser, usage);
    if (!jobs)
        return ExitUsage;
    const bool split = parser.isSet("split");
    if (split && parser.isSet("output")) {
        std::fprintf(stderr, "velmora: -o names one file and --split a folder of them: give one\n%s", usage);
        return ExitUsage;
    }
    const QString output = parser.isSet("output") ? parser.value("output") : QStringLiteral("-");
    const QString formatName = parser.value("format").toLower();
    const bool memory =
        parser.isSet("format") ? formatName == MemoryFormat : QFileInfo(output).suffix().toLower() == MemoryFormat;
    // A translation memory's units name no script to split by.
    if (split && memory) {
        std::fprintf(stderr,
                     "velmora: --split writes exchange files, one per script; a memory (--format %s) is one "
                     "file\n%s",
                     MemoryFormat, usage);
        return ExitUsage;
    }
    const ExchangeFormatRow* format = memory                   ? nullptr
                                      : parser.isSet("format") ? exchangeFormatNamed(formatName.toStdString())
                                                               : &formatOfOutput(output);
    if (!memory && !format) {
        std::fprintf(stderr, "velmora: unknown format '%s'\n%s", qPrintable(formatName), usage);
        return ExitUsage;
    }
    const std::optional<MemoryLanguages> languages = memoryLanguages(parser, memory, usage);
    if (!languages)
        return ExitUsage;
    const std::optional<QDateTime> created = creationTime();
    if (!created) {
        std::fputs("velmora: SOURCE_DATE_EPOCH is not a number of seconds since 1970\n", stderr);
        return ExitUsage;
    }

    QStringList sources = parser.positionalArguments();
    std::vector<ScriptFile> scripts;
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto status = scriptArguments(folder, sources, scripts))
        return *status;
    if (auto shared = sharedName(scripts)) {
        std::fprintf(stderr, "velmora: %s and %s have one name; import could not tell them apart in old/\n",
                     shared->first.c_str(), shared->second.c_str());
        return ExitUsage;
    }
    refreshIndexQuietly(folder, oldScriptNames(folder, scripts), *jobs);

    // One exchange file is written as it is made: the file of no entries is its head,
    // and each script's entries add their text after it, made on the thread that
    // exported the script, so that the text of a few scripts at a time is held, not
    // the file.
    const bool oneFile = !split && !memory;
    std::optional<OutputArgument> file;
    std::optional<std::string> writeError;
    ScriptTexts texts;
    if (oneFile) {
        file.emplace(output, folder);
        writeError = file->open();
        if (!writeError) {
            const QByteArray head = format->write({}, *created);
            writeError = file->write({head.constData(), size_t(head.size())});
        }
        if (writeError) {
            std::fprintf(stderr, "velmora: cannot write %s\n", writeError->c_str());
            return ExitFileProblem;
        }
        texts.write = format->writeEntries;
        texts.take = [&](std::string&& text) {
            writeError = file->write(text);
            return !writeError;
        };
    }
    const ExportResult exported = exportScripts(scripts, parser.isSet("rus"), folder, *jobs, texts);
    for (const std::string& reason : exported.unreadable)
        std::fprintf(stderr, "velmora: %s\n", reason.c_str());
    if (writeError)
        std::fprintf(stderr, "velmora: cannot write %s\n", writeError->c_str());
    // A file is left as it was: its new text was never put in its place.
    if (!exported.unreadable.empty() || writeError)
        return ExitFileProblem;
    // Their phrases are still worth translating, but Save will not write them as they are.
    for (const std::string& path : exported.withErrors)
        std::fprintf(stderr, "velmora: %s has an error; its phrases up to it are exported\n", path.c_str());

    if (split) {
        if (const int status =
                writeSplitFiles(parser.value("split"), scripts, exported.entries, *format, *created, folder);
            status != ExitOk)
            return status;
        return exported.withErrors.empty() ? ExitOk : ExitScriptProblem;
    }
    if (auto error = oneFile ? file->finish()
                             : writeOutputArgument(output, writeTmx(exported.entries, *languages, *created), folder)) {
        std::fprintf(stderr, "velmora: cannot write %s\n", error->c_str());
        return ExitFileProblem;
    }
    return exported.withErrors.empty() ? ExitOk : ExitScriptProblem;
}

} // namespace velmora
