#include "app/phrase_memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

#include "app/display_text.h"
#include "app/form_style.h"

namespace velmora {

PhraseMemo::PhraseMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(memoFont());
    fillBackground(*this, LavenderColour);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

QString PhraseMemo::memoText() const
{
    return document()->toRawText();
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

void PhraseMemo::inputMethodEvent(QInputMethodEvent* event)
{
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(take(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
}

} // namespace velmora
