#include "app/qt_window_port.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>

#include "app/display_text.h"

namespace velmora {

namespace {

constexpr qint64 FrameMilliseconds = 16;

} // namespace

QtWindowPort::QtWindowPort(QPlainTextEdit& log, std::function<void()> showPhrases, QProgressBar& gauge,
                           QStatusBar& status, std::unique_ptr<MessagePresenter> presenter)
    : log_(log), showPhrases_(std::move(showPhrases)), gauge_(gauge), status_(status), presenter_(std::move(presenter)),
      gaugeValue_(gauge.value())
{
    sinceFlush_.start();
}

void QtWindowPort::clearLog()
{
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
    flush();
    presenter_->showMessage(displayLogLine(text));
}

bool QtWindowPort::confirm(std::string_view question)
{
    flush();
    return presenter_->confirm(displayLogLine(question));
}

SaveChoice QtWindowPort::askToSave(std::string_view question)
{
    flush();
    return presenter_->askToSave(displayLogLine(question));
}

void QtWindowPort::setGauge(int percent)
{
    gaugeValue_ = percent;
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
    gauge_.setValue(gaugeValue_);
    sinceFlush_.restart();
}

void QtWindowPort::flushWhenDue()
{
    if (sinceFlush_.elapsed() < FrameMilliseconds)
        return;
    flush();
    // The walk runs inside an event handler: let the window paint, but take no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velmora
