#pragma once

// The column beside the Edit Phrase dialog's memo: the length of each line the
// dialog counts, beside its line wherever the memo is scrolled, blue, or red when the
// line is too long; and the red circle beside a fourth line, which a commit would
// lose. Lines past the third are not measured.

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

#include "session/phrase_check.h"

class QLabel;

namespace velmora {

class PhraseMemo;

class LineLengthColumn : public QWidget {
    Q_OBJECT

public:
    LineLengthColumn(PhraseMemo& memo, QWidget* parent);

    // The verdict on the memo's lines, shown at once.
    void showCheck(const PhraseCheck& check);

    // A length as painted: the line it belongs to (from 0) and its place in the column.
    struct LengthMark {
        int line = 0;
        QString text;
        QColor colour;
        QRect rect;
    };
    // The lengths of the measured lines in view, top to bottom.
    [[nodiscard]] std::vector<LengthMark> marks() const;

    // The red circle, shown while the memo holds a fourth line.
    [[nodiscard]] QLabel* fourthLineCircle() const { return circle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Repaints after the memo scrolled or changed, the circle moved with its line.
    void follow();
    // The vertical offset of the memo's viewport within the column.
    [[nodiscard]] int viewportTop() const;

    PhraseMemo& memo_;
    PhraseCheck check_;
    QLabel* circle_;
};

} // namespace velmora
