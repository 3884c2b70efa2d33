#pragma once

// The built velmora run as a shell runs it: arguments, standard input, environment
// and working directory in; exit status and both output streams out.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::testing {

struct ToolRun {
    int status = -1; // -1: it did not finish, or crashed
    QByteArray out;
    QByteArray err;
};

struct ToolInput {
    QByteArray standardInput;
    QString folder;          // the working directory; empty: the test's own
    QStringList environment; // "NAME=value" added to the test's environment
};

[[nodiscard]] ToolRun runVelmora(const QStringList& arguments, const ToolInput& input = {});

// A translator's tool (gettext's, translate-toolkit's) by its name or path; nothing
// when it is not installed.
[[nodiscard]] std::optional<ToolRun> runTool(const QString& tool, const QStringList& arguments);

} // namespace velmora::testing
