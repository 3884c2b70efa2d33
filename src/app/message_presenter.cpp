#include "app/message_presenter.h"

#include <QApplication>
#include <QMessageBox>

namespace velmora {

namespace {

// A box goes over its window while that takes input. While the Edit Phrase dialog is
// shown the main window is disabled, and a box over it would be disabled with it: the
// box goes over the active window, or stands alone.
QWidget* boxParent(QWidget* window)
{
    if (window && window->isEnabled())
        return window;
    return QApplication::activeWindow();
}

} // namespace

void MessageBoxPresenter::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), text, QMessageBox::Ok, boxParent(window_));
    box.exec();
}

bool MessageBoxPresenter::confirm(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora"), question, QMessageBox::Yes | QMessageBox::No,
                    boxParent(window_));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace velmora
