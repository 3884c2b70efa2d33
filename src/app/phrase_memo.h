#pragma once

// The memo of the Edit Phrase dialog. It never wraps, so a line is exactly what was
// typed between two line breaks, and it keeps out, at the keyboard, on paste, on drop
// and from an input method, every character that a phrase's bytes cannot hold.

#include <QPlainTextEdit>

namespace velmora {

class PhraseMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PhraseMemo(QWidget* parent = nullptr);

    // The text as the dialog measures it: non-breaking spaces kept, blocks ended by U+2029.
    [[nodiscard]] QString memoText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace velmora
