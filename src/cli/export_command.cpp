#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>

#include <cstdio>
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

namespace velmora {

namespace {

// The time a PO file's header names: SOURCE_DATE_EPOCH when the environment sets it,
// so that the same scripts export to the same bytes.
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

} // namespace

int runExport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes every phrase of the scripts into one PO or CSV file for translation, or a template (POT) for "
        "msgmerge: one entry per phrase, in the order of the file list and then of the phrase list. Where a script "
        "has its original in orig/, the source is the original in readable letters and the translation the phrase "
        "where it is translated. Scripts are named by their file names, as import looks them up in old/.");
    parser.addPositionalArgument("SCRIPT|FOLDER", "Scripts, or folders of scripts (default: old/).",
                                 "[SCRIPT|FOLDER...]");
    parser.addOption({{"o", "output"}, "Write to FILE instead of standard output (- is standard output).", "FILE"});
    parser.addOption(
        {"format", "po, pot or csv (default: po, or the form an output file's ending names: *.pot, *.csv).", "FORMAT"});
    parser.addOption({"rus", "Decode the phrases of scripts without an original from the game's font codes, as RUS "
                             "does; an original's text is always decoded."});
    addCommonOptions(parser);
    const char* const usage = "usage: velmora export [SCRIPT|FOLDER]... [-o FILE] [--format po|pot|csv] [--rus]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 0, std::numeric_limits<qsizetype>::max()))
        return *done;
    const QString output = parser.isSet("output") ? parser.value("output") : QStringLiteral("-");
    const QString formatName = parser.value("format").toLower();
    const ExchangeFormatRow* format =
        parser.isSet("format") ? exchangeFormatNamed(formatName.toStdString()) : &formatOfOutput(output);
    if (!format) {
        std::fprintf(stderr, "velmora: unknown format '%s'\n%s", qPrintable(formatName), usage);
        return ExitUsage;
    }
    const std::optional<QDateTime> created = creationTime();
    if (!created) {
        std::fputs("velmora: SOURCE_DATE_EPOCH is not a number of seconds since 1970\n", stderr);
        return ExitUsage;
    }

    QStringList sources = parser.positionalArguments();
    std::vector<ScriptFile> scripts;
    if (auto status = scriptArguments(sources, scripts))
        return *status;
    if (auto shared = sharedName(scripts)) {
        std::fprintf(stderr, "velmora: %s and %s have one name; import could not tell them apart in old/\n",
                     shared->first.c_str(), shared->second.c_str());
        return ExitUsage;
    }
    refreshIndexQuietly(oldScriptNames(scripts));

    const ExportResult exported = exportScripts(scripts, parser.isSet("rus"));
    for (const std::string& reason : exported.unreadable)
        std::fprintf(stderr, "velmora: %s\n", reason.c_str());
    if (!exported.unreadable.empty())
        return ExitFileProblem;
    // Their phrases are still worth translating, but Save will not write them as they are.
    for (const std::string& path : exported.withErrors)
        std::fprintf(stderr, "velmora: %s has an error; its phrases up to it are exported\n", path.c_str());

    const QByteArray file = format->write(exported.entries, *created);
    if (auto error = writeOutputArgument(output, file)) {
        std::fprintf(stderr, "velmora: cannot write %s\n", error->c_str());
        return ExitFileProblem;
    }
    return exported.withErrors.empty() ? ExitOk : ExitScriptProblem;
}

} // namespace velmora
