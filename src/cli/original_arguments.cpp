#include "cli/original_arguments.h"

#include <QFileInfo>

#include <cstdio>

#include "cli/file_arguments.h"
#include "workspace/file_names.h"

namespace velmora {

std::string oldScriptName(const QString& file)
{
    if (isStandardStream(file))
        return {};
    const QFileInfo script(file);
    const QFileInfo oldFolder(QString::fromLatin1(OldFolder.data(), qsizetype(OldFolder.size())));
    if (!script.isFile() || !oldFolder.isDir() || script.canonicalPath() != oldFolder.canonicalFilePath())
        return {};
    return script.fileName().toLocal8Bit().toStdString();
}

OriginalKeeper keeperTellingStandardError()
{
    return OriginalKeeper([](const std::string& line) { std::fprintf(stderr, "velmora: %s\n", line.c_str()); });
}

std::optional<ScriptOriginal> originalOfArgument(const QString& file)
{
    if (isStandardStream(file))
        return std::nullopt;
    return readOriginal(QFileInfo(file).fileName().toLocal8Bit().toStdString());
}

} // namespace velmora
