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
    const WorkspaceFolder chosen(folder);
    if (!chosen.isFolder()) {
        // The script stays: dropped changes go from its texts too.
        if (changes == Settled::Dropped)
            (void)discard();
        port_.showMessage("Cannot open the folder " + folder + ": " +
                          (QFileInfo(QString::fromLocal8Bit(chosen.root().c_str())).exists() ? "it is not a folder"
                                                                                             : "no such folder"));
        return false;
    }
    folder_ = chosen;
    ForgetScript(ws_);
    ws_.CurrentPath.clear();
    editIndex_ = -1;
    history_.clear();
    loadedFileIndex_ = -1;
    original_.reset();
    originals_.clear();
    writtenCopies_ = {};
    recordTrouble_.clear(); // another folder, another velmora.db
    keeper_ = OriginalKeeper([this](const std::string&, const std::string& line) { port_.appendLog(line); }, folder_);
    scripts_ = listScripts(folder_.path(OldFolder));
    port_.clearLog();
    port_.setGauge(0);
    port_.phraseListChanged();
    port_.showStatus("Opened " + folder_.root());
    return true;
}

bool EditorSession::hasScriptFolder() const
{
    return QFileInfo(QString::fromLocal8Bit(folder_.path(OldFolder).c_str())).isDir();
}

} // namespace velmora
