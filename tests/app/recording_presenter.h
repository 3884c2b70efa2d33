/*
 * Plays the user's part in a test: texts land in the caller's lists, and replies come from the
 * caller's variables.
 */
#pragma once

// Reads the editor's message boxes and questions instead of showing them.

#include <QStringList>

#include "app/message_presenter.h"

namespace velmora::testing {

class RecordingPresenter : public MessagePresenter {
public:
    // Binds references and copies nothing, so all five arguments must outlive the presenter; a
    // temporary would dangle.
    RecordingPresenter(QStringList& messages, QStringList& questions, const bool& answer, const SaveChoice& saveChoice,
                       const QString& folder)
        : messages_(messages), questions_(questions), answer_(answer), saveChoice_(saveChoice), folder_(folder)
    {}

    void showMessage(const QString& text) override { messages_.append(text); }
    bool confirm(const QString& question) override
    {
        questions_.append(question);
        return answer_;
    }
    SaveChoice askToSave(const QString& question) override
    {
        // Shares one list with confirm(), so the order of both kinds of question is kept.
        questions_.append(question);
        return saveChoice_;
    }
    QString chooseFolder(const QString&) override { return folder_; }

private:
    QStringList& messages_;
    QStringList& questions_;
    // Read at each call: a test that sets its variable to false after a true reply gets false
    // next.
    const bool& answer_;
    const SaveChoice& saveChoice_;
    const QString& folder_;
};

} // namespace velmora::testing
