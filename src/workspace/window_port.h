#pragma once

// The one narrow way in which the walkers reach a window: the log pane, a message
// box (and a question), the progress gauge and a repaint of the phrase list. The editor's windows,
// the command-line tool and the tests each give their own.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

class WindowPort {
public:
    virtual ~WindowPort() = default;

    // Lines and messages are 8-bit Windows-1251 text.
    virtual void clearLog() = 0;
    virtual void appendLog(std::string_view line) = 0;
    // A modal message box with one OK button; returns when it is closed.
    virtual void showMessage(std::string_view text) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool confirm(std::string_view question) = 0;
    virtual void setGauge(int percent) = 0;
    // The phrase entries changed (added, replaced or cleared).
    virtual void phraseListChanged() = 0;
};

// ReadPos / FileSize as a percentage, rounded to the nearest, halves to even.
[[nodiscard]] int gaugePercent(size_t readPos, size_t fileSize);

// The gauge of a walk that moves forward through a file, set after every step. The
// percentage is worked out again only where it can change, as a walk over a raw file
// steps byte by byte.
class WalkGauge {
public:
    WalkGauge(WindowPort& port, size_t fileSize) : port_(port), fileSize_(fileSize) {}

    void at(size_t readPos)
    {
        if (readPos >= recomputeAt_ || readPos < lastPos_) {
            percent_ = gaugePercent(readPos, fileSize_);
            // Below this position the rounded percentage cannot pass the one just found.
            recomputeAt_ = (uint64_t(2 * percent_ + 1) * fileSize_) / 200;
        }
        lastPos_ = readPos;
        port_.setGauge(percent_);
    }

private:
    WindowPort& port_;
    size_t fileSize_;
    size_t recomputeAt_ = 0;
    size_t lastPos_ = 0;
    int percent_ = 0;
};

} // namespace velmora
