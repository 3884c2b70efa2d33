#pragma once

// The Replace window: a text to find and a text to put in its place across the loaded
// script's phrases. Preview lists each phrase that would change; Replace hands exactly
// that list to the session, which commits what its rule takes as one step of the
// history and says why it refuses the rest. The window decides nothing itself: it turns
// the typed texts into Windows-1251 and shows what the session answers. It is a window
// of its own beside the main window, which stays usable, so the translator can look
// at a phrase in the grid while the list is open.

#include <QWidget>

#include <vector>

#include "session/phrase_replace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velmora {

class EditorSession;

class TReplaceForm : public QWidget {
    Q_OBJECT

public:
    TReplaceForm(EditorSession& session, QWidget& mainWindow);

    // Shows the window beside the main window with the Find text selected; a window
    // shown again after it was closed has no preview, which was of the script as it was.
    void showReplace();

    // The columns of the list of changes.
    enum Column { PhraseColumn, BeforeColumn, AfterColumn, ResultColumn };

    QLineEdit* FindEdit;
    QLineEdit* WithEdit;
    QCheckBox* YoAsYeBox; // Ё = Е
    QPushButton* PreviewButton;
    QPushButton* ReplaceButton;
    QPushButton* CloseButton;
    QTreeWidget* Changes; // one row for each change of the preview
    QLabel* Status;

public slots:
    void PreviewClick();
    void ReplaceClick();

signals:
    // The session took some change: the main window shows the phrases and its buttons anew.
    void replaced();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The texts typed, as the session takes them; false, with the reason in the status
    // line, when one holds a character a phrase cannot hold.
    bool typedBytes(std::string& find, std::string& with);
    // The fields changed: the preview no longer shows what Replace would do.
    void fieldsChanged();
    void showStatus(const QString& text, const QColor& colour);
    void clearPreview();

    EditorSession& session_;
    QWidget& mainWindow_;
    std::vector<ReplaceChange> preview_; // what Replace hands to the session; empty once used
};

} // namespace velmora
