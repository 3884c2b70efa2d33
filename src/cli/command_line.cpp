#include "cli/command_line.h"

#include <cstdio>

#include "cli/exit_status.h"

namespace velmora {

std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& arguments, const char* usage,
                                    qsizetype fewest, qsizetype most)
{
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "velmora: %s\n%s", qPrintable(parser.errorText()), usage);
        return ExitUsage;
    }
    if (parser.isSet("help")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return ExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < fewest || given > most) {
        std::fputs(usage, stderr);
        return ExitUsage;
    }
    return std::nullopt;
}

} // namespace velmora
