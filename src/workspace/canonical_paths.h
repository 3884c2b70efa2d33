#pragma once

// Canonical paths of the many files of a few folders, as a folder command names a
// whole game's scripts: each folder is resolved once, and a file that is no symbolic
// link is its folder's canonical path and its own name, without resolving every part
// of its path again for every file.

#include <QFileInfo>
#include <QString>

#include <map>

namespace velmora {

class CanonicalPaths {
public:
    // As file.canonicalFilePath(): empty when the file does not exist.
    [[nodiscard]] QString ofFile(const QFileInfo& file);
    // As file.canonicalPath(): the canonical path of the folder the file stands in
    // once its links are followed; empty when the file does not exist.
    [[nodiscard]] QString folderOf(const QFileInfo& file);

private:
    [[nodiscard]] QString ofFolder(const QString& path);

    std::map<QString, QString> folders_;
};

} // namespace velmora
