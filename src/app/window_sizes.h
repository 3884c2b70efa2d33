#pragma once

// What the translator made of the windows, kept between runs in the editor's settings:
// a window's size and place, a splitter's panes, a grid's columns, and the folders
// opened last. Each is kept under a key of its own; what was never kept leaves the
// widget as it was built.

#include <QSize>
#include <QString>
#include <QStringList>

class QHeaderView;
class QSplitter;
class QWidget;

namespace velmora {

void keepGeometry(const QWidget& window, const QString& key);
void restoreGeometry(QWidget& window, const QString& key);
void keepPanes(const QSplitter& splitter, const QString& key);
void restorePanes(QSplitter& splitter, const QString& key);
// A dialog's size: as it was last kept, within the screen's free area and no smaller
// than the dialog needs; `designed` when none was kept.
void keepSize(const QWidget& window, const QString& key);
[[nodiscard]] QSize keptSize(const QWidget& window, const QString& key, QSize designed);
void keepColumns(const QHeaderView& header, const QString& key);
void restoreColumns(QHeaderView& header, const QString& key);

// The folders opened last, the latest first; those gone since are left out.
[[nodiscard]] QStringList recentFolders();
void rememberFolder(const QString& folder);

} // namespace velmora
