/*
 * Stores widget state and the recent folders through QSettings, under keys the callers choose,
 * except for the folders' own. Geometry, panes and columns are byte arrays made and read back by
 * Qt's own save and restore calls, and an empty one is not applied. A dialog's size is a plain
 * QSize, fitted to the dialog and the screen when it is read.
 */
#include "app/window_sizes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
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

void keepSize(const QWidget& window, const QString& key)
{
    QSettings().setValue(key, window.size());
}

QSize keptSize(const QWidget& window, const QString& key, QSize designed)
{
    const QSize kept = QSettings().value(key).toSize();
    // A key never kept reads as an invalid size, which selects the designed one. The screen's
    // limit comes after the minimum and wins over it: a dialog that needs 900 in height gets 800
    // where only 800 is free.
    QSize size = kept.isValid() ? kept.expandedTo(window.minimumSizeHint()) : designed;
    // A size kept on a larger screen, or grown past this one, would hide the dialog's edges.
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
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
    // A folder that is gone is left out of the answer but stays in the settings, so it shows again
    // once it is back.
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
    // Taken out before it is put in front, so a folder is listed once: remembering C in A, B, C
    // gives C, A, B. The path is made absolute first, so that a relative spelling matches too.
    folders.removeAll(path);
    folders.prepend(path);
    QSettings().setValue(RecentFoldersKey, folders.mid(0, RecentFolderCount));
}

} // namespace velmora
