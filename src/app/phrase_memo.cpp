/*
 * Filters what is entered into the text and remembers what the filter changed. Typing, pasting,
 * input methods and putText() follow one order: take() prepares the text and notes its findings,
 * the prepared text is inserted, and taken() ties the findings to the resulting text. notice()
 * later holds those notes against the text as it stands. The geometry methods place lines and the
 * column mark in viewport coordinates, so their results change with scrolling.
 */
#include "app/phrase_memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include "app/display_text.h"
#include "app/form_style.h"
#include "edit/phrase_commit.h"

namespace velmora {

PhraseMemo::PhraseMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(memoFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A tab is not printable, so keyPressEvent() would pass it to the base class unfiltered and it
    // would land in the phrase.
    setTabChangesFocus(true);
}

QString PhraseMemo::memoText() const
{
    // toPlainText() would turn non-breaking spaces into plain ones and block ends into newlines.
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
        // A block not laid out has no lines yet; it still counts as one, so the numbers of the
        // lines after it do not shift.
        const int lines = std::max(1, layout->lineCount());
        for (int i = 0; i < lines; ++i, ++line) {
            const QTextLine row = layout->lineAt(i);
            const QRectF rect = row.isValid() ? row.rect().translated(origin)
                                              : blockBoundingGeometry(block).translated(contentOffset());
            // A line partly in view is kept, so the top of the first row may be negative.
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
    // The content offset follows horizontal scrolling, so the mark moves with the text.
    return int(contentOffset().x() + document()->documentMargin()) + text;
}

void PhraseMemo::setHeldText(std::string held)
{
    // replacing_ and noted_ need no reset, since each take() overwrites them.
    held_ = std::move(held);
    replaced_.clear();
    keptOut_.clear();
    keptOutFrom_.clear();
}

namespace {

// How often `text` holds `part`, an ASCII text.
qsizetype timesIn(const QString& text, std::string_view part)
{
    return text.count(QLatin1String(part.data(), qsizetype(part.size())));
}

qsizetype timesIn(std::string_view text, std::string_view part)
{
    qsizetype times = 0;
    // `part` must not be empty, or the search would find the same place forever.
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++times;
    return times;
}

} // namespace

PhraseMemo::Notice PhraseMemo::notice() const
{
    Notice notice;
    const QString text = memoText();
    if (text == keptOutFrom_)
        notice.keptOut = keptOut_;
    for (const Replaced& replaced : replaced_) {
        // If the last replacing input left 3 plain forms, deleting one leaves 2 and the mark is no
        // longer reported.
        if (timesIn(text, replaced.replacement.with) >= replaced.plainForms)
            notice.replaced.push_back(replaced.replacement);
    }
    // A phrase that came with one "#" is reported only from the second on.
    notice.drawnAsOtherLetters = timesIn(text, "#") > timesIn(held_, "#") || timesIn(text, "@") > timesIn(held_, "@");
    return notice;
}

QString PhraseMemo::take(QStringView text)
{
    TypedText typed = typedText(text, held_);
    replacing_ = typed.reports.replaced;
    keptOut_ = typed.keptOut;
    // Kept for taken(), which sends the signal only once the text is in place.
    noted_ = !typed.keptOut.isEmpty() || !typed.reports.replaced.empty() || typed.reports.drawnAsOtherLetters;
    if (!typed.keptOut.isEmpty())
        QApplication::beep();
    return typed.text;
}

void PhraseMemo::taken()
{
    const QString text = memoText();
    keptOutFrom_ = keptOut_.isEmpty() ? QString() : text;
    for (const Replacement& replacement : replacing_) {
        const auto same = [&](const Replaced& noted) { return noted.replacement.mark == replacement.mark; };
        auto noted = std::find_if(replaced_.begin(), replaced_.end(), same);
        if (noted == replaced_.end())
            noted = replaced_.insert(replaced_.end(), {replacement});
        // The count covers the whole text, including plain forms that were there before this
        // input.
        noted->plainForms = timesIn(text, replacement.with);
    }
    replacing_.clear();
    // Sent last, so that a slot calling notice() meets the updated notes.
    if (noted_)
        emit typedNoted();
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
    const QString prepared = take(text);
    // The event carries the original text, so the base class may handle it only if nothing was
    // changed; otherwise the prepared text is inserted directly.
    if (prepared == text) {
        QPlainTextEdit::keyPressEvent(event);
    } else {
        insertPlainText(prepared);
        event->accept();
    }
    taken();
}

void PhraseMemo::insertFromMimeData(const QMimeData* source)
{
    insertPlainText(take(source->text()));
    taken();
}

void PhraseMemo::putText(const QString& text)
{
    // Inserting over the selection keeps the undo history, which setPlainText() would drop.
    selectAll();
    insertPlainText(take(text));
    taken();
}

void PhraseMemo::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    // The base class paints on the viewport, so the line is drawn there too, and afterwards, to
    // lie over the text.
    QPainter painter(viewport());
    painter.setPen(SilverColour);
    const int x = columnMarkX();
    painter.drawLine(x, 0, x, viewport()->height());
}

void PhraseMemo::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed passes as it is; only the committed part is prepared, and the
    // replacement range is carried over.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(take(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
    taken();
}

} // namespace velmora
