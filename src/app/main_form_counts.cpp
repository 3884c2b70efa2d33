// The main window's part in the project: the script list's counts read from velmora.db's
// index, which a refresh in the background keeps up to date with the files, the
// scripts it cannot count counted from their files, and the whole game's progress
// over the list and in the status bar.

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

#include "app/index_refresher.h"
#include "app/main_form.h"
#include "app/qt_window_port.h"
#include "app/script_list_delegate.h"
#include "project/script_index.h"
#include "session/editor_session.h"
#include "session/script_progress.h"

namespace velmora {

void TForm1::buildCounters()
{
    scriptCounter_ = new QTimer(this);
    connect(scriptCounter_, &QTimer::timeout, this, &TForm1::countNextScript);
    indexRefresher_ = std::make_unique<IndexRefresher>(
        [this] {
            showIndexedCounts();
            showGameProgress();
        },
        [this](const ProjectOutcome& outcome) {
            if (outcome.historyLost) {
                port_->appendLog(*outcome.historyLost);
                port_->flush();
            }
            showIndexedCounts();
            // What the index could not count (no database to serve, a script it could
            // not read) is counted from the files.
            nextScriptToCount_ = 0;
            scriptCounter_->start(0);
            showGameProgress();
        });
}

void TForm1::showIndexedCounts()
{
    const ScriptList list =
        listIndexedScripts(ProjectOptions{.folder = session_->folder(), .busyTimeoutMs = WindowBusyTimeoutMs});
    if (!list.outcome.done())
        return;
    const std::vector<std::string>& scripts = session_->scripts();
    std::unordered_map<std::string_view, int> rows;
    rows.reserve(scripts.size());
    for (size_t row = 0; row < scripts.size(); ++row)
        rows.emplace(scripts[row], int(row));
    for (const ListedScript& script : list.scripts) {
        const auto row = rows.find(script.name);
        if (script.indexed && row != rows.end() && row->second != session_->loadedFileIndex())
            showScriptCount(row->second, script.progress);
    }
}

void TForm1::countNextScript()
{
    const std::vector<std::string>& scripts = session_->scripts();
    // Another folder's scripts may be listed already while the window still counts the
    // rows it shows (the window paints between the two): only rows both know of.
    const size_t rows = std::min(scripts.size(), scriptCounts_.size());
    // The loaded script's count follows the window's changes; a counted one is left.
    while (size_t(nextScriptToCount_) < rows &&
           (nextScriptToCount_ == session_->loadedFileIndex() || scriptCounts_[size_t(nextScriptToCount_)].known))
        ++nextScriptToCount_;
    if (size_t(nextScriptToCount_) >= rows) {
        scriptCounter_->stop();
        showGameProgress();
        return;
    }
    const int row = nextScriptToCount_++;
    showScriptCount(row, scriptProgress(scripts[size_t(row)], session_->folder()));
}

void TForm1::showScriptCount(int row, const std::optional<TranslationProgress>& progress)
{
    QListWidgetItem* item = FileList->item(row);
    if (!item || size_t(row) >= scriptCounts_.size())
        return;
    scriptCounts_[size_t(row)] = {true, progress};
    const QString text = progress ? progressText(*progress) : QString("cannot be counted");
    if (item->data(ScriptListDelegate::ProgressRole).toString() != text)
        item->setData(ScriptListDelegate::ProgressRole, text);
}

void TForm1::showGameProgress()
{
    GameProgress game;
    for (const ScriptCount& count : scriptCounts_) {
        if (count.progress)
            game.add(*count.progress);
    }
    const bool counting = indexRefresher_->running() || scriptCounter_->isActive();
    const QString text = QString::fromStdString(gameProgressText(game));
    GameLabel->setText(counting ? text + QString::fromUtf8("; counting the others\u2026") : text);
    GameStatus->setText(
        QString("Game: %1 of %2 translated").arg(game.phrases.translated).arg(game.phrases.translatable));
    GameStatus->setToolTip(text);
}

void TForm1::refreshScriptCounts()
{
    indexRefresher_->again();
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from another program, which may have changed the scripts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshScriptCounts();
}

} // namespace velmora
