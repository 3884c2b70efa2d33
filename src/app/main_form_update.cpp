// The main window's part in a newer game: File > Update From a Newer Game brings old/
// and orig/ up to its scripts, as `velmora update --from DIR` does, and shows what
// became of each script.

#include <QDir>
#include <QStringList>

#include "app/main_form.h"
#include "app/message_presenter.h"
#include "app/qt_window_port.h"
#include "exchange/game_update.h"
#include "session/editor_session.h"

namespace velmora {

void TForm1::UpdateFromGameClick()
{
    const QString game = port_->presenter().chooseNewerGame(QString::fromLocal8Bit(session_->folder().root().c_str()));
    if (!game.isEmpty())
        updateFromGame(game);
}

void TForm1::updateFromGame(const QString& game)
{
    const std::string root = session_->folder().root();
    port_->holdMessages();
    // The script in the window is written over: its unsaved changes are saved or
    // dropped first, as the translator answers, and it is read again afterwards.
    if (!session_->openFolder(root)) {
        finishHandler();
        return;
    }
    const QByteArray gameFolder = game.toLocal8Bit();
    const GameUpdate update =
        updateGame(session_->folder(), WorkspaceFolder(std::string(gameFolder.constData(), size_t(gameFolder.size()))));
    (void)session_->openFolder(root); // the scripts the newer game added are listed
    showWorkspace();

    std::vector<std::string> lines = update.unfinished;
    size_t updated = 0, added = 0;
    for (const ScriptUpdate& script : update.scripts) {
        if (std::string summary = updateSummary(script); !summary.empty())
            lines.push_back(std::move(summary));
        updated += script.outcome == UpdateOutcome::Updated;
        added += script.outcome == UpdateOutcome::Added;
    }
    for (const std::string& name : update.gone)
        lines.push_back(name + ": not in the newer game, left alone");
    if (!update.recorded.done())
        lines.push_back(update.recorded.reason);
    const std::string counts = std::to_string(updated) + " scripts updated, " + std::to_string(added) + " added, " +
                               std::to_string(update.gone.size()) + " not in the newer game";
    lines.push_back(counts);
    std::string said;
    for (const std::string& line : lines) {
        port_->appendLog(line);
        said += (said.empty() ? "" : "\n") + line;
    }
    port_->showMessage(said);
    port_->showStatus("Updated from " + QDir::toNativeSeparators(game).toStdString() + ": " + counts);
    finishHandler();
}

} // namespace velmora
