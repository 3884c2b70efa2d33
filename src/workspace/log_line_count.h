#pragma once

// A window port that passes everything on to another and counts the log pane's lines
// since the log was last cleared, so that the loader can note which line of the log
// shows each phrase. The log pane shows one line for each line appended; a walk that
// forms no log lines for a port that keeps none counts them all the same.

#include <cstddef>

#include "workspace/window_port.h"

namespace velmora {

class LogLineCount final : public WindowPort {
public:
    explicit LogLineCount(WindowPort& port) : port_(port) {}

    // The lines appended since the last clearLog: the number the next line will have.
    [[nodiscard]] size_t lines() const { return lines_; }

    void clearLog() override
    {
        lines_ = 0;
        port_.clearLog();
    }
    void appendLog(std::string_view line) override
    {
        ++lines_;
        port_.appendLog(line);
    }
    // Lines the log would show that were not formed.
    void skipLines(size_t count) { lines_ += count; }
    void showMessage(std::string_view text) override { port_.showMessage(text); }
    bool confirm(std::string_view question) override { return port_.confirm(question); }
    SaveChoice askToSave(std::string_view question) override { return port_.askToSave(question); }
    void setGauge(int percent) override { port_.setGauge(percent); }
    void showStatus(std::string_view line) override { port_.showStatus(line); }
    void phraseListChanged() override { port_.phraseListChanged(); }
    [[nodiscard]] bool keepsLog() const override { return port_.keepsLog(); }

private:
    WindowPort& port_;
    size_t lines_ = 0;
};

} // namespace velmora
