// The editor session's part in its workspace: another folder opened in place of the
// one the editor started in.

#include <QDir>
#include <QFileInfo>

#include "load/load_script.h"
#include "session/editor_session.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"

namespace velmora {

bool EditorSession::openFolder(const std::string& folder)
{
    const Settled changes = settleChanges(OpenWithChanges);
    if (changes == Settled::Kept)
        return false;
    const QString path = QString::fromLocal8Bit(folder.data(), qsizetype(folder.size()));
    if (!QDir::setCurrent(path)) {
        // The script stays: dropped changes go from its texts too.
        if (changes == Settled::Dropped)
            (void)discard();
        port_.showMessage("Cannot open the folder " + folder + ": " +
                          (QFileInfo(path).exists() ? "it cannot be entered" : "no such folder"));
        return false;
    }
    ForgetScript(ws_);
    ws_.CurrentPath.clear();
    ws_.EditIndex = -1;
    history_.clear();
    loadedFileIndex_ = -1;
    original_.reset();
    originals_.clear();
    writtenCopies_ = {};
    keeper_ = OriginalKeeper([this](const std::string& line) { port_.appendLog(line); });
    scripts_ = listScripts(std::string(OldFolder));
    port_.clearLog();
    port_.setGauge(0);
    port_.phraseListChanged();
    port_.showStatus("Opened " + QDir::currentPath().toLocal8Bit().toStdString());
    return true;
}

bool EditorSession::hasScriptFolder() const
{
    return QFileInfo(QString::fromLatin1(OldFolder.data(), qsizetype(OldFolder.size()))).isDir();
}

} // namespace velmora
