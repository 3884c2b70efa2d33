#include "app/phrase_memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "app/display_text.h"
#include "app/form_style.h"
#include "edit/phrase_commit.h"

namespace velmora {

PhraseMemo::PhraseMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(memoFont());
    fillBackground(*this, LavenderColour);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
}

QString PhraseMemo::memoText() const
{
    return document()->toRawText();
}

std::vector<PhraseMemo::LineRow> PhraseMemo::rowsInView() const
{
    std::vector<LineRow> rows;
    // A block may hold more than one line: a line separator within it breaks it, as the
    // dialog's lines are split. A phrase has a few lines, so every block is looked at.
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft();
        const QTextLayout* layout = block.layout();
        const int lines = std::max(1, layout->lineCount());
        for (int i = 0; i < lines; ++i, ++line) {
            const QTextLine row = layout->lineAt(i);
            const QRectF rect = row.isValid() ? row.rect().translated(origin)
                                              : blockBoundingGeometry(block).translated(contentOffset());
            if (rect.bottom() >= 0 && rect.top() < viewport()->height())
                rows.push_back({line, int(rect.top()), int(rect.height())});
        }
    }
    return rows;
}

int PhraseMemo::columnMarkX() const
{
    // The memo's font is of fixed pitch; the advance of the characters measures the column
    // all the same.
    const int text = fontMetrics().horizontalAdvance(QString(int(MaxLineLength), u'W'));
    return int(contentOffset().x() + document()->documentMargin()) + text;
}

void PhraseMemo::setHeldText(std::string held)
{
    held_ = std::move(held);
    typedSoFar_ = {};
}

QString PhraseMemo::take(QStringView text)
{
    TypedText typed = typedText(text, held_);
    addReports(typedSoFar_.reports, typed.reports);
    for (const QString& character : typed.keptOut) {
        if (!typedSoFar_.keptOut.contains(character))
            typedSoFar_.keptOut.append(character);
    }
    if (!typed.keptOut.isEmpty())
        QApplication::beep();
    if (!typed.keptOut.isEmpty() || !typed.reports.replaced.empty() || typed.reports.drawnAsOtherLetters)
        emit typedNoted();
    return typed.text;
}

void PhraseMemo::keyPressEvent(QKeyEvent* event)
{
    // Only printable text is typed into the memo; shortcuts carry control characters.
    const QString text = event->text();
    const bool types = !text.isEmpty() && text.front().isPrint() && !(event->modifiers() & Qt::ControlModifier);
    if (!types) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString taken = take(text);
    if (taken == text) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    insertPlainText(taken);
    event->accept();
}

void PhraseMemo::insertFromMimeData(const QMimeData* source)
{
    insertPlainText(take(source->text()));
}

void PhraseMemo::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(SilverColour);
    const int x = columnMarkX();
    painter.drawLine(x, 0, x, viewport()->height());
}

void PhraseMemo::inputMethodEvent(QInputMethodEvent* event)
{
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(take(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
}

} // namespace velmora
