#pragma once

// One phrase being edited: where it is and what kind (its script, index and limits),
// its original read only, the translation in a memo with the length of each line beside
// it, a status line and under it the checks the text fails (phrase_checks.h) as the
// translator types, what the game's translations suggest, and the phrase's last
// changes from its history. The Edit Phrase dialog holds one, stacked; the main window
// another in the pane under the grid, its parts side by side. It edits the phrase the
// session has open and commits it through the session; where the translator goes
// next is for the window that holds it.

#include <QWidget>

#include <string>
#include <vector>

#include "session/phrase_step.h"

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;

namespace velmora {

class EditorSession;
class LineLengthColumn;
class PhraseMemo;
class SuggestionList;

// The height of a text box that shows `lines` lines of its font.
[[nodiscard]] int heightForLines(const QPlainTextEdit& box, int lines);

class PhraseEditor : public QWidget {
    Q_OBJECT

public:
    enum class Shape {
        Stacked,    // a dialog's: the parts one under the other
        SideBySide, // a pane's: the suggestions and the changes beside the memo
    };

    PhraseEditor(EditorSession& session, Shape shape, QWidget* parent = nullptr);

    // Shows the lines of the phrase the session just opened, its original and the
    // verdict on them; the changes are read once the event loop runs again.
    void showPhrase(const std::vector<std::string>& lines);
    // No phrase to show: every part empty and the memo read only.
    void showNoPhrase(const QString& why);
    // The memo takes typing, or only shows (the pane while the dialog is open).
    void setEditable(bool editable);
    // The memo's text back as the phrase was shown.
    void revert();
    // Through the commit rule: true when it took the text (and `committed` was
    // emitted); otherwise the reason stays in the status line.
    bool commitMemo();
    // The memo holds another text than the phrase was shown with.
    [[nodiscard]] bool textChanged() const;
    // The lines rule takes the memo's text as it stands.
    [[nodiscard]] bool textAllowed() const { return allowed_; }
    // The entry shown; -1 while none.
    [[nodiscard]] int phraseIndex() const { return shownIndex_; }
    // The script it belongs to, by its name in old/.
    [[nodiscard]] const std::string& scriptName() const { return shownScript_; }
    // A refusal or a note for the translator, in the status line.
    void showStatus(const QString& text, const QColor& hue);

    // The editor's keys, whichever of its parts (or of its holder's) has the focus:
    // Ctrl+Enter, Ctrl+Down, Ctrl+Up, Ctrl+Shift+Down and Esc are said by the signals
    // below for the holder to act on, Ctrl+1 to Ctrl+5 take a suggestion. True when taken.
    bool editorKey(const QKeyEvent& key);
    // The dialog's buttons go between the suggestions and the changes.
    void addButtonRow(QBoxLayout* row);

    QLabel* Caption; // "intro.ovl, phrase 3: dialogue phrase: 3 lines of at most 65 characters"
    QLabel* OriginalCaption;
    QPlainTextEdit* Original; // read only: the phrase as the game has it, in readable letters
    PhraseMemo* Memo1;
    LineLengthColumn* LineLengths; // the length of each line, beside it
    QLabel* Shape1;                // the red circle: the memo has a fourth line
    QLabel* Label4;                // the status line
    // Under the status line: the checks the text fails as it is typed, its tooltip
    // saying each in words.
    QLabel* CheckStatus;
    // What the game's translations suggest; Ctrl+1 to Ctrl+5 put one into the memo.
    SuggestionList* Suggestions;
    QLabel* ChangesCaption;
    QPlainTextEdit* Changes; // read only: the phrase's last changes that reached its file, oldest first

public slots:
    void Memo1Change();

signals:
    void committed();
    // The verdict on the memo's text changed: whether the lines rule takes it.
    void allowedChanged(bool allowed);
    void commitWanted();                       // Ctrl+Enter
    void stepWanted(velmora::PhraseStep step); // Ctrl+Down, Ctrl+Up, Ctrl+Shift+Down
    void leaveWanted();                        // Esc

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The last changes of the phrase shown, as velmora.db records them.
    void showChanges();
    // What the text typed or pasted replaced or kept out, or the "#"/"@" warning, as far
    // as the memo still holds it: the status line when the lines themselves are in order.
    void showTypedNotice();
    // The checks `lines` fail, under the status line, which they never take the place of.
    void showChecks(const std::vector<std::string>& lines);
    // Puts suggestion `number` into the memo as if it were typed.
    void takeSuggestion(int number);

    EditorSession& session_;
    QString openedText_; // the memo's text as the phrase was shown
    int shownIndex_ = -1;
    std::string shownScript_;
    bool allowed_ = false;
    // The dialog's memo is reached by Tab; the pane's by F2 or a click, so that Tab
    // goes on from the grid to the buttons.
    Qt::FocusPolicy memoFocus_ = Qt::StrongFocus;
};

} // namespace velmora
