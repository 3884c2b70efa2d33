#pragma once

// How the editor puts a message box, a Yes/No question, a Save/Discard/Cancel question
// or a choice of folder in front of the user. The window port hands them to a presenter, which a test replaces to
// read the boxes instead of blocking on them.

#include <QString>

#include "workspace/window_port.h"

class QWidget;

namespace velmora {

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;

    // Returns when the box is closed.
    virtual void showMessage(const QString& text) = 0;
    // True for Yes.
    virtual bool confirm(const QString& question) = 0;
    // Before unsaved changes would be lost.
    virtual SaveChoice askToSave(const QString& question) = 0;
    // The folder chosen, starting at `start`; empty when the user chose none.
    virtual QString chooseFolder(const QString& start) = 0;
    // The folder of a newer game's scripts, as chooseFolder asks for one.
    virtual QString chooseNewerGame(const QString& start) { return chooseFolder(start); }
};

// Modal message boxes over a window.
class MessageBoxPresenter : public MessagePresenter {
public:
    explicit MessageBoxPresenter(QWidget* window) : window_(window) {}

    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    SaveChoice askToSave(const QString& question) override;
    QString chooseFolder(const QString& start) override;
    QString chooseNewerGame(const QString& start) override;

private:
    QWidget* window_;
};

} // namespace velmora
