#pragma once

// The memo of the Edit Phrase dialog. It never wraps, so a line is exactly what was
// typed between two line breaks, and it keeps out, at the keyboard, on paste, on drop
// and from an input method, every character that a phrase's bytes cannot hold. A
// vertical line after the longest line's last column shows where a line grows too long.

#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "app/display_text.h"

namespace velmora {

class PhraseMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PhraseMemo(QWidget* parent = nullptr);

    // The text as the dialog measures it: non-breaking spaces kept, blocks ended by U+2029.
    [[nodiscard]] QString memoText() const;

    // The bytes of the phrase being edited: typed text keeps them as they are.
    void setHeldText(std::string held);

    // Puts `text` in place of the whole text as if it were typed: through the same step
    // as typing, so that a mark takes its plain form and what the font lacks is kept out.
    void putText(const QString& text);

    // What the memo's text tells of the typing since the phrase was opened, as it holds
    // it now: a translator typing on after a « still learns what became of it, and a
    // text typed again clean tells nothing more.
    struct Notice {
        // Kept out by the last input, while the text is as that input left it.
        QStringList keptOut;
        // Each mark replaced since the opening, while the text holds its plain form as
        // often as the input that replaced it last left it.
        std::vector<Replacement> replaced;
        // The text holds a "#" or "@" more often than the phrase did.
        bool drawnAsOtherLetters = false;
    };
    [[nodiscard]] Notice notice() const;

    // A line of the text in view: its number as the dialog counts lines (from 0) and
    // its place in the viewport.
    struct LineRow {
        int line = 0;
        int top = 0;
        int height = 0;
    };
    // The lines in view, top to bottom.
    [[nodiscard]] std::vector<LineRow> rowsInView() const;
    // Where the column mark stands in the viewport: right after the last character a
    // line may hold.
    [[nodiscard]] int columnMarkX() const;

signals:
    // Something typed was replaced or kept out, even where nothing reached the text.
    void typedNoted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Prepares `text` as new text and notes what it replaced or kept out.
    QString take(QStringView text);
    // The text taken is in the memo: what was kept out belongs to the text as it is now.
    void taken();

    struct Replaced {
        Replacement replacement;
        qsizetype plainForms = 0; // in the text the input that replaced it last left
    };

    std::string held_;
    std::vector<Replaced> replaced_;     // since the opening, each mark once
    std::vector<Replacement> replacing_; // by the last input
    QStringList keptOut_;                // by the last input
    QString keptOutFrom_;                // the memo's text that input left
    bool noted_ = false;                 // the last input replaced or kept something out
};

} // namespace velmora
