#include "cli/script_arguments.h"

#include <QFileInfo>

#include <set>

namespace velmora {

std::optional<QString> collectScripts(const QStringList& arguments, std::vector<ScriptFile>& scripts)
{
    std::vector<ScriptFile> named;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            std::string folder = argument.toLocal8Bit().toStdString();
            if (folder.back() != '/')
                folder += '/';
            for (ScriptFile& script : scriptsOfFolder(folder))
                named.push_back(std::move(script));
        } else if (info.exists()) {
            named.push_back({argument.toLocal8Bit().toStdString(), info.fileName()});
        } else {
            return argument;
        }
    }
    std::set<QString> seen;
    for (ScriptFile& script : named) {
        const QString path = QString::fromLocal8Bit(script.path.data(), qsizetype(script.path.size()));
        if (seen.insert(QFileInfo(path).canonicalFilePath()).second)
            scripts.push_back(std::move(script));
    }
    return std::nullopt;
}

} // namespace velmora
