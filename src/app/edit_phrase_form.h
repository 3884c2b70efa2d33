#pragma once

// The Edit Phrase dialog: one phrase as up to three lines under the phrase's original,
// the length of each line beside it, a status line and under it the checks the text
// fails (phrase_checks.h), as the translator types, and under the buttons the phrase's
// last changes from its history; OK commits it, Cancel or Esc
// leaves it as it was, asking first when the text was changed. The neighbour keys
// commit as OK does and ask for the phrase next to it. The main window is disabled
// while the dialog is shown, so the dialog is a window of its own rather than a child
// that would be disabled with it. It can be resized, and opens at the size it last had.
// Under the status line it lists what the game's translations suggest for the phrase.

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
class PhraseMemo;
class SuggestionList;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    TForm2(EditorSession& session, QWidget& mainWindow);

    // Shows the lines of the phrase just opened and its original, centred over the main
    // window, with the verdict on them.
    void showPhrase(const std::vector<std::string>& lines);

    QLabel* OriginalCaption;
    QPlainTextEdit* Original; // read only: the phrase as the game has it, in readable letters
    PhraseMemo* Memo1;
    LineLengthColumn* LineLengths; // the length of each line, beside it
    QLabel* Label4;
    // Under the status line: the checks the text fails as it is typed, its tooltip
    // saying each in words.
    QLabel* CheckStatus;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QLabel* Shape1;       // the red circle: the memo has a fourth line
    QLabel* ChangesCaption;
    QPlainTextEdit* Changes; // read only: the phrase's last changes that reached its file, oldest first
    // What the game's translations suggest; Ctrl+1 to Ctrl+5 put one into the memo.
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
    // The last changes of the phrase just opened, as velmora.db records them.
    void showChanges();
    // What the text typed or pasted replaced or kept out, or the "#"/"@" warning, as far
    // as the memo still holds it: the status line when the lines themselves are in order.
    void showTypedNotice();
    // The checks `lines` fail, under the status line, which they never take the place of.
    void showChecks(const std::vector<std::string>& lines);
    // The keys of the whole dialog, whichever control has the focus; true when taken.
    bool dialogKey(const QKeyEvent& key);
    // Puts suggestion `number` into the memo as if it were typed.
    void takeSuggestion(int number);
    // OK's work: true when the commit rule took the text; otherwise the reason stays in
    // the status line.
    bool commitMemo();
    // A neighbour key: a changed text is committed as OK does; an unchanged one needs
    // no commit.
    void goToNeighbour(PhraseStep step);
    // Closes without asking: the text is committed or unchanged.
    void closeDone();
    [[nodiscard]] bool textChanged() const;

    EditorSession& session_;
    QWidget& mainWindow_;
    QString openedText_; // the memo's text as the phrase was opened
    bool done_ = false;  // committed or unchanged: closing asks nothing
};

} // namespace velmora
