#include "app/message_presenter.h"

#include <QMessageBox>

namespace velmora {

void MessageBoxPresenter::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), text, QMessageBox::Ok, window_);
    box.exec();
}

bool MessageBoxPresenter::confirm(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora"), question, QMessageBox::Yes | QMessageBox::No,
                    window_);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace velmora
