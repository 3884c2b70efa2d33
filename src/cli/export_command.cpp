#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <limits>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "exchange/exchange_file.h"
#include "exchange/phrase_export.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"

namespace velmora {

namespace {

// A folder stands for its scripts in the order of the editor's file list.
bool collectScripts(const QString& argument, std::vector<ScriptFile>& scripts)
{
    const QFileInfo info(argument);
    if (info.isDir()) {
        std::string folder = argument.toLocal8Bit().toStdString();
        if (folder.back() != '/')
            folder += '/';
        for (ScriptFile& script : scriptsOfFolder(folder))
            scripts.push_back(std::move(script));
        return true;
    }
    if (!info.exists())
        return false;
    scripts.push_back({argument.toLocal8Bit().toStdString(), info.fileName()});
    return true;
}

} // namespace

int runExport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes every phrase of the scripts into one PO or CSV file for translation: "
                                     "one entry per phrase, in the order of the file list and then of the phrase "
                                     "list. Scripts are named by their file names, as import looks them up in old/.");
    parser.addPositionalArgument("SCRIPT|FOLDER", "Scripts, or folders of scripts (default: old/).",
                                 "[SCRIPT|FOLDER...]");
    parser.addOption({{"o", "output"}, "Write to FILE instead of standard output.", "FILE"});
    parser.addOption({"format", "po or csv (default: po, or csv for an output file named *.csv).", "FORMAT"});
    parser.addOption({"rus", "Decode the phrases from the game's font codes first, as RUS does."});
    parser.addHelpOption();
    const char* const usage = "usage: velmora export [SCRIPT|FOLDER]... [-o FILE] [--format po|csv] [--rus]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 0, std::numeric_limits<qsizetype>::max()))
        return *done;
    const QString output = parser.value("output");
    const QString formatName = parser.isSet("format") ? parser.value("format").toLower()
                               : QFileInfo(output).suffix().toLower() == "csv" ? QStringLiteral("csv")
                                                                               : QStringLiteral("po");
    if (formatName != "po" && formatName != "csv") {
        std::fprintf(stderr, "velmora: unknown format '%s'\n%s", qPrintable(formatName), usage);
        return ExitUsage;
    }

    QStringList sources = parser.positionalArguments();
    if (sources.isEmpty())
        sources.append(QString::fromLatin1(OldFolder.data(), qsizetype(OldFolder.size())));
    std::vector<ScriptFile> scripts;
    for (const QString& source : sources) {
        if (!collectScripts(source, scripts)) {
            std::fprintf(stderr, "velmora: %s: no such script or folder\n", qPrintable(source));
            return ExitFileProblem;
        }
    }

    const ExportResult exported = exportScripts(scripts, parser.isSet("rus"));
    for (const std::string& reason : exported.unreadable)
        std::fprintf(stderr, "velmora: %s\n", reason.c_str());
    if (!exported.unreadable.empty())
        return ExitFileProblem;
    // Their phrases are still worth translating, but Save will not write them as they are.
    for (const std::string& path : exported.withErrors)
        std::fprintf(stderr, "velmora: %s has an error; its phrases up to it are exported\n", path.c_str());
    const int status = exported.withErrors.empty() ? ExitOk : ExitScriptProblem;

    const QByteArray file =
        writeExchangeFile(exported.entries, formatName == "csv" ? ExchangeFormat::Csv : ExchangeFormat::Po);
    if (output.isEmpty()) {
        std::fwrite(file.constData(), 1, size_t(file.size()), stdout);
        return status;
    }
    const std::string target = output.toLocal8Bit().toStdString();
    if (auto error =
            writeFileAtomically(target, {reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size())})) {
        std::fprintf(stderr, "velmora: cannot write %s\n", error->message().c_str());
        return ExitFileProblem;
    }
    return status;
}

} // namespace velmora
