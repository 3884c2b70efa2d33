#include "workspace/canonical_paths.h"

namespace velmora {

namespace {

// A link, or a path without a file name (a root, a trailing slash), is resolved by Qt whole.
bool resolvedWhole(const QFileInfo& file)
{
    return file.isSymLink() || file.fileName().isEmpty();
}

} // namespace

QString CanonicalPaths::ofFile(const QFileInfo& file)
{
    if (resolvedWhole(file))
        return file.canonicalFilePath();
    const QString folder = folderOf(file);
    return folder.isEmpty() ? QString() : folder + (folder.endsWith(QChar('/')) ? "" : "/") + file.fileName();
}

QString CanonicalPaths::folderOf(const QFileInfo& file)
{
    if (!file.exists())
        return {};
    return resolvedWhole(file) ? file.canonicalPath() : ofFolder(file.absolutePath());
}

QString CanonicalPaths::ofFolder(const QString& path)
{
    const auto known = folders_.find(path);
    if (known != folders_.end())
        return known->second;
    return folders_.emplace(path, QFileInfo(path).canonicalFilePath()).first->second;
}

} // namespace velmora
