#include "app/window_sizes.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace velmora {

namespace {

constexpr qsizetype RecentFolderCount = 8;
const QString RecentFoldersKey = "recentFolders";

QByteArray kept(const QString& key)
{
    return QSettings().value(key).toByteArray();
}

} // namespace

void keepGeometry(const QWidget& window, const QString& key)
{
    QSettings().setValue(key, window.saveGeometry());
}

void restoreGeometry(QWidget& window, const QString& key)
{
    if (const QByteArray geometry = kept(key); !geometry.isEmpty())
        window.restoreGeometry(geometry);
}

void keepPanes(const QSplitter& splitter, const QString& key)
{
    QSettings().setValue(key, splitter.saveState());
}

void restorePanes(QSplitter& splitter, const QString& key)
{
    if (const QByteArray state = kept(key); !state.isEmpty())
        splitter.restoreState(state);
}

void keepColumns(const QHeaderView& header, const QString& key)
{
    QSettings().setValue(key, header.saveState());
}

void restoreColumns(QHeaderView& header, const QString& key)
{
    if (const QByteArray state = kept(key); !state.isEmpty())
        header.restoreState(state);
}

QStringList recentFolders()
{
    QStringList folders;
    for (const QString& folder : QSettings().value(RecentFoldersKey).toStringList()) {
        if (QFileInfo(folder).isDir())
            folders.append(folder);
    }
    return folders;
}

void rememberFolder(const QString& folder)
{
    const QString path = QDir(folder).absolutePath();
    QStringList folders = QSettings().value(RecentFoldersKey).toStringList();
    folders.removeAll(path);
    folders.prepend(path);
    QSettings().setValue(RecentFoldersKey, folders.mid(0, RecentFolderCount));
}

} // namespace velmora
