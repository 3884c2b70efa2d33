#pragma once

// The window port of the editor's main window. A load asks for a repaint after every
// entry and every instruction; the port gathers those and shows them at most once per
// displayed frame, so that a long load still shows its progress without spending its
// time on repaints. Whatever is pending is shown before a message box and by flush().

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>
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

    QStringList pendingLog_;
    std::vector<std::string> logLines_;
    int logGeneration_ = 0;
    bool phrasesChanged_ = false;
    int gaugeValue_ = 0;
    QElapsedTimer sinceFlush_;
};

} // namespace velmora
