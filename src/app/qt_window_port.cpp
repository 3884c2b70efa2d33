#include "app/qt_window_port.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/display_text.h"
#include "app/phrase_list_model.h"

namespace velmora {

namespace {

constexpr qint64 FrameMilliseconds = 16;

} // namespace

QtWindowPort::QtWindowPort(QPlainTextEdit& log, PhraseListModel& phrases, QProgressBar& gauge,
                           std::unique_ptr<MessagePresenter> presenter)
    : log_(log), phrases_(phrases), gauge_(gauge), presenter_(std::move(presenter)), gaugeValue_(gauge.value())
{
    sinceFlush_.start();
}

void QtWindowPort::clearLog()
{
    pendingLog_.clear();
    log_.clear();
}

void QtWindowPort::appendLog(std::string_view line)
{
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

void QtWindowPort::setGauge(int percent)
{
    gaugeValue_ = percent;
    flushWhenDue();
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
        phrases_.refresh();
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
