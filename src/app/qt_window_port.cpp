/*
 * Gathers log lines, phrase list changes and walk progress, and brings them to the widgets
 * together in flush(). The calls that report progress go through flushWhenDue(), which skips the
 * work until a frame's time has passed. Questions, and messages not held, flush first, so the
 * window behind a box is up to date.
 */
#include "app/qt_window_port.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>

#include "app/display_text.h"

namespace velmora {

namespace {

// This allows at most 1000 / 16, about 62, timed flushes a second.
constexpr qint64 FrameMilliseconds = 16;

} // namespace

QtWindowPort::QtWindowPort(QPlainTextEdit& log, std::function<void()> showPhrases, QProgressBar& gauge,
                           QStatusBar& status, std::unique_ptr<MessagePresenter> presenter)
    : log_(log), showPhrases_(std::move(showPhrases)), gauge_(gauge), status_(status), presenter_(std::move(presenter))
{
    // The timer must run before flushWhenDue() first reads its elapsed time.
    sinceFlush_.start();
}

void QtWindowPort::clearLog()
{
    // Lines still waiting are dropped as well, or the next flush would bring them back into the
    // cleared log.
    pendingLog_.clear();
    logLines_.clear();
    ++logGeneration_;
    log_.clear();
}

void QtWindowPort::appendLog(std::string_view line)
{
    logLines_.emplace_back(line);
    pendingLog_.append(displayLogLine(line));
    flushWhenDue();
}

void QtWindowPort::showMessage(std::string_view text)
{
    if (holding_) {
        heldMessages_.append(displayLogLine(text));
        return;
    }
    flush();
    presenter_->showMessage(displayLogLine(text));
}

bool QtWindowPort::confirm(std::string_view question)
{
    flush();
    presentHeld();
    return presenter_->confirm(displayLogLine(question));
}

SaveChoice QtWindowPort::askToSave(std::string_view question)
{
    flush();
    presentHeld();
    return presenter_->askToSave(displayLogLine(question));
}

void QtWindowPort::showHeldMessages()
{
    holding_ = false;
    presentHeld();
}

void QtWindowPort::presentHeld()
{
    // A box shown may let another step run and hold boxes of its own: each is taken once.
    while (!heldMessages_.isEmpty())
        presenter_->showMessage(heldMessages_.takeFirst());
}

void QtWindowPort::setGauge(int percent)
{
    walkPercent_ = percent;
    flushWhenDue();
}

void QtWindowPort::showStatus(std::string_view line)
{
    status_.showMessage(displayLogLine(line));
}

void QtWindowPort::phraseListChanged()
{
    phrasesChanged_ = true;
    flushWhenDue();
}

void QtWindowPort::flush()
{
    if (!pendingLog_.isEmpty()) {
        log_.appendPlainText(pendingLog_.join(u'\n'));
        pendingLog_.clear();
    }
    if (phrasesChanged_) {
        showPhrases_();
        phrasesChanged_ = false;
    }
    if (walkPercent_) {
        // The gauge may have been given another range or format in between; both are set again
        // only when they differ.
        if (gauge_.maximum() != 100 || gauge_.format() != "%p%") {
            gauge_.setRange(0, 100);
            gauge_.setFormat("%p%");
        }
        gauge_.setValue(*walkPercent_);
    }
    sinceFlush_.restart();
}

void QtWindowPort::flushWhenDue()
{
    // No timer is set here: what is pending waits for the next report or for a direct flush().
    if (sinceFlush_.elapsed() < FrameMilliseconds)
        return;
    flush();
    // The walk runs inside an event handler: let the window paint, but take no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velmora
