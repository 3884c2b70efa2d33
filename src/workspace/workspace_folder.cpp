/*
 * Joins workspace-relative names to an absolute root through Qt's path functions, converting from
 * local 8-bit text and back.
 */
#include "workspace/workspace_folder.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

QString qPath(std::string_view path)
{
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

std::string localPath(const QString& path)
{
    return path.toLocal8Bit().toStdString();
}

} // namespace

WorkspaceFolder::WorkspaceFolder(std::string_view folder)
    : root_(localPath(QDir::cleanPath(QDir::current().absoluteFilePath(qPath(folder)))))
{}

WorkspaceFolder WorkspaceFolder::current()
{
    return WorkspaceFolder(".");
}

std::string WorkspaceFolder::path(std::string_view name) const
{
    // With no root the name stays relative, so the process's working directory resolves it. With
    // the root /w, "old/a.ovl" becomes "/w/old/a.ovl".
    if (root_.empty() || QDir::isAbsolutePath(qPath(name)))
        return std::string(name);
    return localPath(QDir(qPath(root_)).filePath(qPath(name)));
}

bool WorkspaceFolder::isFolder() const
{
    return QFileInfo(qPath(root_.empty() ? "." : root_)).isDir();
}

} // namespace velmora
