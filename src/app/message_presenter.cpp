/*
 * Puts each message, question or folder choice in a modal Qt dialog over window_, blocks until it
 * closes, and turns the button or folder picked into the return value.
 */
#include "app/message_presenter.h"

#include <QFileDialog>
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
    // Enter pressed at once answers No, so Yes takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice MessageBoxPresenter::askToSave(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    box.setDefaultButton(QMessageBox::Save);
    // Esc or closing the box counts as Cancel, which the default branch below returns.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString MessageBoxPresenter::chooseFolder(const QString& start)
{
    // A cancelled dialog gives a null QString, for which isEmpty() is true, the test the form
    // makes.
    return QFileDialog::getExistingDirectory(window_, QStringLiteral("Open Folder"), start);
}

QString MessageBoxPresenter::chooseNewerGame(const QString& start)
{
    return QFileDialog::getExistingDirectory(window_, QStringLiteral("The Newer Game's Scripts"), start);
}

} // namespace velmora
