#pragma once

// The subcommands of `velmora`; each takes the arguments after its own name and
// returns an exit status.

#include <QStringList>

namespace velmora {

int runDump(const QStringList& arguments);
int runApply(const QStringList& arguments);
int runGenerate(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runImport(const QStringList& arguments);
int runCheck(const QStringList& arguments);
int runOriginals(const QStringList& arguments);
int runHistory(const QStringList& arguments);
int runAccept(const QStringList& arguments);
int runSuggest(const QStringList& arguments);
int runFill(const QStringList& arguments);
int runUpdate(const QStringList& arguments);

} // namespace velmora
