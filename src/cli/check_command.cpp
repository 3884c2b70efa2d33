#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "exchange/script_check.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"

namespace velmora {

namespace {

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QJsonArray findingsJson(const std::vector<PhraseFinding>& findings)
{
    QJsonArray array;
    for (const PhraseFinding& finding : findings)
        array.append(QJsonObject{{"index", int(finding.index)}, {"offset", int(finding.offset)},
                                 {"problem", utf8(finding.problem)}});
    return array;
}

QJsonValue optionalText(const std::optional<std::string>& text)
{
    return text ? QJsonValue(utf8(*text)) : QJsonValue();
}

QJsonObject checkJson(const ScriptCheck& check)
{
    QJsonObject object;
    object["script"] = utf8(check.script);
    object["loads"] = check.loaded();
    object["error"] = check.unreadable.empty() ? utf8(check.scriptError) : utf8(check.unreadable);
    object["log_lines"] = int(check.logLines);
    object["round_trip"] = QJsonObject{
        {"ok", check.loaded() && !check.roundTrip},
        {"first_difference", check.roundTripOffset ? QJsonValue(int(*check.roundTripOffset)) : QJsonValue()},
        {"detail", optionalText(check.roundTrip)}};
    object["generate"] = QJsonObject{{"ok", check.loaded() && check.generateMismatches == 0 && !check.generateFault},
                                     {"mismatches", int(check.generateMismatches)},
                                     {"detail", optionalText(check.generateFault)}};
    object["over_limits"] = findingsJson(check.overLimits);
    object["hazards"] = findingsJson(check.hazards);
    object["letters"] = utf8(std::string(letterName(check.letters)));
    object["ambiguous"] = findingsJson(check.ambiguous);
    object["phrases"] = int(check.phrases);
    object["cyrillic_phrases"] = int(check.cyrillicPhrases);
    object["problem"] = check.hasProblem();
    return object;
}

const char* verdict(bool ok, bool checked)
{
    return !checked ? "-" : ok ? "ok" : "FAILED";
}

void printTable(const std::vector<ScriptCheck>& checks)
{
    std::printf("%-20s %-6s %5s  %-10s %-8s %6s %7s  %-12s %s\n", "script", "load", "log", "round trip", "generate",
                "limits", "hazards", "letters", "cyrillic");
    size_t phrases = 0, cyrillic = 0, withProblems = 0;
    for (const ScriptCheck& check : checks) {
        const std::string progress = std::to_string(check.cyrillicPhrases) + "/" + std::to_string(check.phrases);
        std::printf("%-20s %-6s %5zu  %-10s %-8s %6zu %7zu  %-12s %s\n", check.script.c_str(),
                    check.loaded() ? "ok" : "ERROR", check.logLines, verdict(!check.roundTrip, check.loaded()),
                    verdict(check.generateMismatches == 0 && !check.generateFault, check.loaded()),
                    check.overLimits.size(), check.hazards.size(), std::string(letterName(check.letters)).c_str(),
                    progress.c_str());
        phrases += check.phrases;
        cyrillic += check.cyrillicPhrases;
        withProblems += check.hasProblem();
    }
    for (const ScriptCheck& check : checks) {
        if (!check.hasProblem())
            continue;
        std::printf("\n%s:\n", check.script.c_str());
        if (!check.unreadable.empty())
            std::printf("  cannot be read: %s\n", check.unreadable.c_str());
        if (!check.scriptError.empty())
            std::printf("  %s\n", check.scriptError.c_str());
        if (check.roundTrip)
            std::printf("  round trip: %s\n", check.roundTrip->c_str());
        if (check.generateMismatches > 0)
            std::printf("  generate: %zu control-byte mismatch%s\n", check.generateMismatches,
                        check.generateMismatches == 1 ? "" : "es");
        if (check.generateFault)
            std::printf("  generate: %s\n", check.generateFault->c_str());
        for (const PhraseFinding& finding : check.overLimits)
            std::printf("  phrase %zu (0x%04X): over the limit: %s\n", finding.index, finding.offset,
                        finding.problem.c_str());
        for (const PhraseFinding& finding : check.hazards)
            std::printf("  phrase %zu (0x%04X): %s\n", finding.index, finding.offset, finding.problem.c_str());
        if (!check.ambiguous.empty())
            std::printf("  letters: mixed; Generate maps these as Windows-1251 letters:\n");
        for (const PhraseFinding& finding : check.ambiguous)
            std::printf("  phrase %zu (0x%04X): %s\n", finding.index, finding.offset, finding.problem.c_str());
    }
    std::printf("\n%zu of %zu scripts with problems; %zu of %zu phrases in Cyrillic letters (Windows-1251)\n",
                withProblems, checks.size(), cyrillic, phrases);
}

} // namespace

int runCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Checks every script of a folder before it ships, writing nothing: it loads "
                                     "without error, an unchanged Save reproduces it, Generate finds no "
                                     "control-byte mismatch, its phrases keep the dialog's limits and hold nothing "
                                     "the game reads otherwise; which letters each script holds (font, "
                                     "windows-1251, mixed or none); and how many phrases are in Windows-1251 "
                                     "letters.");
    parser.addPositionalArgument("FOLDER", "The folder of scripts (default: old/).", "[FOLDER]");
    parser.addOption({"json", "Print the findings as JSON."});
    parser.addHelpOption();
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora check [FOLDER] [--json]\n", 0, 1))
        return *done;
    std::string folder = parser.positionalArguments().isEmpty()
                             ? std::string(OldFolder)
                             : parser.positionalArguments().first().toLocal8Bit().toStdString();
    if (!QFileInfo(QString::fromLocal8Bit(folder.data(), qsizetype(folder.size()))).isDir()) {
        std::fprintf(stderr, "velmora: %s: no such folder\n", folder.c_str());
        return ExitFileProblem;
    }
    if (folder.back() != '/')
        folder += '/';

    const std::vector<std::string> names = listScripts(folder);
    const bool showProgress = isatty(fileno(stderr));
    std::vector<ScriptCheck> checks;
    for (size_t i = 0; i < names.size(); ++i) {
        if (showProgress)
            std::fprintf(stderr, "\r\033[Kchecking %zu/%zu %s", i + 1, names.size(), names[i].c_str());
        checks.push_back(checkScript(folder, names[i]));
    }
    if (showProgress && !names.empty())
        std::fprintf(stderr, "\r\033[K");

    bool problem = false;
    for (const ScriptCheck& check : checks)
        problem = problem || check.hasProblem();
    if (parser.isSet("json")) {
        QJsonArray scripts;
        for (const ScriptCheck& check : checks)
            scripts.append(checkJson(check));
        const QJsonObject result{{"folder", utf8(folder)}, {"scripts", scripts}, {"problem", problem}};
        std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
    } else {
        printTable(checks);
    }
    return problem ? ExitScriptProblem : ExitOk;
}

} // namespace velmora
