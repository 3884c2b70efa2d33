#include "workspace/canonical_paths.h"

namespace velmora {

QString CanonicalPaths::ofFile(const QFileInfo& file)
{
    if (!file.exists())
        return {};
    if (file.isSymLink() || file.fileName().isEmpty())
        return file.canonicalFilePath();
    const QString folder = ofFolder(file.absolutePath());
    return folder.isEmpty() ? QString() : folder + (folder.endsWith(QChar('/')) ? "" : "/") + file.fileName();
}

QString CanonicalPaths::folderOf(const QFileInfo& file)
{
    if (!file.exists())
        return {};
    return file.isSymLink() || file.fileName().isEmpty() ? file.canonicalPath() : ofFolder(file.absolutePath());
}

QString CanonicalPaths::ofFolder(const QString& path)
{
    const auto known = folders_.find(path);
    if (known != folders_.end())
        return known->second;
    return folders_.emplace(path, QFileInfo(path).canonicalFilePath()).first->second;
}

} // namespace velmora
