#pragma once

// The window port of the editor's main window. A load asks for a repaint after every
// entry and every instruction; the port gathers those and shows them at most once per
// displayed frame, so that a long load still shows its progress without spending its
// time on repaints. Whatever is pending is shown before a message box and by flush().
// While a step that walks a script runs, its message boxes wait until the window shows
// the script whole, and the gauge shows the walk's progress until the step is done.

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/message_presenter.h"
#include "workspace/window_port.h"

class QPlainTextEdit;
class QProgressBar;
class QStatusBar;

namespace velmora {

class QtWindowPort : public WindowPort {
public:
    // `showPhrases` shows the phrase list as it stands now.
    QtWindowPort(QPlainTextEdit& log, std::function<void()> showPhrases, QProgressBar& gauge, QStatusBar& status,
                 std::unique_ptr<MessagePresenter> presenter);

    void clearLog() override;
    void appendLog(std::string_view line) override;
    void showMessage(std::string_view text) override;
    bool confirm(std::string_view question) override;
    SaveChoice askToSave(std::string_view question) override;
    void setGauge(int percent) override;
    void showStatus(std::string_view line) override;
    void phraseListChanged() override;

    // Shows everything pending now; every handler calls it when its work is done.
    void flush();
    // The gauge is the window's again: the walks of the step are done.
    void endWalk() { walkPercent_.reset(); }

    // From now on message boxes wait for showHeldMessages(); a question still comes at
    // once, after the boxes before it.
    void holdMessages() { holding_ = true; }
    // Shows the boxes held, in their order, and holds no more.
    void showHeldMessages();

    void setPresenter(std::unique_ptr<MessagePresenter> presenter) { presenter_ = std::move(presenter); }
    [[nodiscard]] MessagePresenter& presenter() { return *presenter_; }
    // The log's lines since it was last cleared, as the walkers wrote them (8-bit).
    [[nodiscard]] const std::vector<std::string>& logLines() const { return logLines_; }
    // Counts the clears of the log: a log shown again is told apart from a new one.
    [[nodiscard]] int logGeneration() const { return logGeneration_; }

private:
    // Shows what is pending once a frame's time has passed since the last time, and
    // lets the window paint it.
    void flushWhenDue();

    QPlainTextEdit& log_;
    std::function<void()> showPhrases_;
    QProgressBar& gauge_;
    QStatusBar& status_;
    std::unique_ptr<MessagePresenter> presenter_;

    // Shows the boxes held so far.
    void presentHeld();

    QStringList pendingLog_;
    std::vector<std::string> logLines_;
    int logGeneration_ = 0;
    bool phrasesChanged_ = false;
    std::optional<int> walkPercent_; // a walk's progress, while the step that walks runs
    bool holding_ = false;
    QStringList heldMessages_;
    QElapsedTimer sinceFlush_;
};

} // namespace velmora
