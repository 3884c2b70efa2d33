#pragma once

// The Edit Phrase dialog: the phrase editor (phrase_editor.h), stacked, over OK and
// Cancel. OK commits the phrase, Cancel or Esc leaves it as it was, asking first when
// the text was changed. The neighbour keys commit as OK does and ask for the phrase
// next to it. The main window is disabled while the dialog is shown, so the dialog is a
// window of its own rather than a child that would be disabled with it. It can be
// resized, and opens at the size it last had.

#include <QWidget>

#include <string>
#include <vector>

#include "session/phrase_step.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class EditorSession;
class LineLengthColumn;
class PhraseEditor;
class PhraseMemo;
class SuggestionList;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    TForm2(EditorSession& session, QWidget& mainWindow);

    // Shows the lines of the phrase just opened and its original, centred over the main
    // window, with the verdict on them.
    void showPhrase(const std::vector<std::string>& lines);

    PhraseEditor* Editor;
    // The editor's parts, by the names the dialog has always given them.
    QLabel* OriginalCaption;
    QPlainTextEdit* Original;
    PhraseMemo* Memo1;
    LineLengthColumn* LineLengths;
    QLabel* Label4;
    QLabel* CheckStatus;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QLabel* Shape1;
    QLabel* ChangesCaption;
    QPlainTextEdit* Changes;
    SuggestionList* Suggestions;

public slots:
    void Memo1Change();
    void FormKeyPress(QChar key);
    void Button1Click();
    void Button2Click();

signals:
    void phraseCommitted();
    // Hidden again, by OK, Cancel, Esc, a neighbour key or the window manager.
    void closed();
    // A neighbour key closed the dialog (after `closed`), its text committed or left
    // unchanged: the main window opens the phrase `step` leads to.
    void neighbourWanted(velmora::PhraseStep step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A neighbour key: a changed text is committed as OK does; an unchanged one needs
    // no commit.
    void goToNeighbour(PhraseStep step);
    // Closes without asking: the text is committed or unchanged.
    void closeDone();

    EditorSession& session_;
    QWidget& mainWindow_;
    bool done_ = false; // committed or unchanged: closing asks nothing
};

} // namespace velmora
