#include "app/phrase_editor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "app/display_text.h"
#include "app/form_style.h"
#include "app/line_length_column.h"
#include "app/phrase_memo.h"
#include "app/suggestion_list.h"
#include "format/letter_form.h"
#include "project/phrase_history.h"
#include "session/editor_session.h"
#include "session/phrase_check.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

// Shown in place of the original when the script has none to hold the phrase against.
const QString NoOriginal = QString::fromUtf8("\u2014");

// How many of a phrase's last changes are shown.
constexpr size_t ShownChanges = 5;

// A recorded text in readable letters, as the grid shows a phrase: font codes turned as
// RUS turns them, each line break a mark.
QString shownRecordText(const std::string& text)
{
    return displayEntry(readableText(text, phraseLetters(text, false)));
}

// "2025-03-01 12:30  import team.po:160 (intro.ovl:1): Кай: Да." in local time.
QString changeLine(const HistoryRecord& record)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(record.time), Qt::ISODate).toLocalTime();
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  ") +
           QString::fromStdString(sourceDescription(record.source)) + QStringLiteral(": ") +
           shownRecordText(record.after);
}

QString displayLines(const std::vector<std::string>& lines)
{
    QStringList shown;
    for (const std::string& line : lines)
        shown.append(displayLine(line));
    return shown.join(u'\n');
}

// A text box read, not typed in: in the editor's own colours rather than a text box's,
// reached by the mouse only, so that Tab goes from the memo on.
QPlainTextEdit* newReadOnlyBox(const char* name, const QString& toolTip, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setToolTip(toolTip);
    QPalette readOnly = box->palette();
    readOnly.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    readOnly.setColor(QPalette::Text, parent->palette().color(QPalette::WindowText));
    box->setPalette(readOnly);
    return box;
}

} // namespace

int heightForLines(const QPlainTextEdit& box, int lines)
{
    return lines * box.fontMetrics().lineSpacing() + 2 * int(box.document()->documentMargin()) + 2 * box.frameWidth();
}

PhraseEditor::PhraseEditor(EditorSession& session, Shape shape, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName("PhraseEditor");

    Caption = new QLabel(this);
    Caption->setObjectName("Caption");
    QFont bold = Caption->font();
    bold.setBold(true);
    Caption->setFont(bold);
    Caption->setTextInteractionFlags(Qt::TextSelectableByMouse);

    OriginalCaption = new QLabel("Original:", this);
    OriginalCaption->setObjectName("OriginalCaption");
    Original = newReadOnlyBox("Original", "The phrase as the game has it (orig/), in readable letters", this);
    Original->setFont(memoFont());
    OriginalCaption->setBuddy(Original);

    Memo1 = new PhraseMemo(this);
    Memo1->setObjectName("Memo1");
    LineLengths = new LineLengthColumn(*Memo1, this);
    Shape1 = LineLengths->fourthLineCircle();

    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label4->setAlignment(Qt::AlignCenter);
    // A status of many replacements takes more lines, never more width: the editor keeps its size.
    Label4->setWordWrap(true);
    CheckStatus = new QLabel(this);
    CheckStatus->setObjectName("CheckStatus");
    CheckStatus->setAlignment(Qt::AlignCenter);
    // One line, whether or not a check fails: the memo keeps its height as the text changes.
    CheckStatus->setMinimumHeight(CheckStatus->fontMetrics().height());
    setTextColour(*CheckStatus, MaroonColour);

    Suggestions = new SuggestionList(this);

    // How the phrase got its text: read as the Original is, and copied from at most.
    ChangesCaption = new QLabel("Changes:", this);
    ChangesCaption->setObjectName("ChangesCaption");
    Changes = newReadOnlyBox(
        "Changes", "The phrase's last changes that reached its file, with their time and source (velmora.db)", this);
    ChangesCaption->setBuddy(Changes);

    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(6);
    memoRow->addWidget(Memo1, 1);
    memoRow->addWidget(LineLengths);
    auto* form = new QVBoxLayout(this);
    form->setSpacing(4);
    form->addWidget(Caption);
    if (shape == Shape::Stacked) {
        form->setContentsMargins(0, 0, 0, 0);
        form->addWidget(OriginalCaption);
        form->addWidget(Original, 2);
        form->addLayout(memoRow, 3);
        form->addWidget(Label4);
        form->addWidget(CheckStatus);
        form->addWidget(Suggestions);
        form->addWidget(ChangesCaption);
        form->addWidget(Changes, 1);
        Original->setMinimumHeight(heightForLines(*Original, 1));
        Memo1->setMinimumHeight(heightForLines(*Memo1, 3));
        Changes->setMinimumHeight(heightForLines(*Changes, 2));
    } else {
        // The phrase on the left, what the game and the history tell of it on the right.
        // F2 or a click goes into the memo; Tab goes on from the grid to the buttons.
        memoFocus_ = Qt::ClickFocus;
        form->setContentsMargins(4, 2, 4, 2);
        auto* phrase = new QVBoxLayout;
        phrase->setSpacing(2);
        phrase->addWidget(OriginalCaption);
        phrase->addWidget(Original, 2);
        phrase->addLayout(memoRow, 3);
        phrase->addWidget(Label4);
        phrase->addWidget(CheckStatus);
        auto* told = new QVBoxLayout;
        told->setSpacing(2);
        told->addWidget(Suggestions);
        told->addWidget(ChangesCaption);
        told->addWidget(Changes, 1);
        auto* sides = new QHBoxLayout;
        sides->setSpacing(8);
        // Shared by their stretch alone, whatever their texts would ask: wide enough at
        // the window's first size for the memo to show its column mark.
        for (QWidget* part : {static_cast<QWidget*>(Suggestions), static_cast<QWidget*>(Changes)})
            part->setSizePolicy(QSizePolicy::Ignored, part->sizePolicy().verticalPolicy());
        Suggestions->Caption->setWordWrap(true);
        sides->addLayout(phrase, 5);
        sides->addLayout(told, 2);
        form->addLayout(sides, 1);
        Original->setMinimumHeight(heightForLines(*Original, 1));
        Memo1->setMinimumHeight(heightForLines(*Memo1, 3));
        Changes->setMinimumHeight(heightForLines(*Changes, 1));
    }

    Memo1->setFocusPolicy(memoFocus_);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &PhraseEditor::Memo1Change);
    connect(Memo1, &PhraseMemo::typedNoted, this, &PhraseEditor::Memo1Change);
    for (QWidget* part :
         {static_cast<QWidget*>(Original), static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Changes)})
        part->installEventFilter(this);
}

void PhraseEditor::showPhrase(const std::vector<std::string>& lines)
{
    shownIndex_ = session_.openPhraseIndex();
    shownScript_ = session_.loadedScriptName();
    const std::optional<PhraseKind> kind = session_.openPhraseKind();
    Caption->setText(QString::fromLocal8Bit(shownScript_) + QString(", phrase %1: ").arg(shownIndex_) +
                     (kind ? QString::fromStdString(kindDescription(*kind)) : QString()));
    const std::optional<std::vector<std::string>> original = session_.openPhraseOriginal();
    Original->setPlainText(original ? displayLines(*original) : NoOriginal);

    QString text;
    for (const std::string& line : lines)
        text += displayLine(line) + u'\n';
    setEditable(true);
    Memo1->setHeldText(joinPhraseLines(lines));
    {
        // One verdict for the whole text, not one per line put in.
        const QSignalBlocker blocker(Memo1);
        Memo1->setPlainText(text);
    }
    openedText_ = Memo1->memoText();
    // Read from velmora.db once the editor is shown, so that it shows the phrase at once.
    Changes->clear();
    QTimer::singleShot(0, this, [this, index = shownIndex_] {
        if (index == shownIndex_)
            showChanges();
    });
    // The loaded text's own verdict: lengths, status, circle and OK all agree with it.
    Memo1Change();
}

void PhraseEditor::showNoPhrase(const QString& why)
{
    shownIndex_ = -1;
    shownScript_.clear();
    Caption->setText(why);
    Original->clear();
    {
        const QSignalBlocker blocker(Memo1);
        Memo1->setHeldText({});
        Memo1->clear();
    }
    setEditable(false);
    openedText_ = Memo1->memoText();
    Label4->clear();
    CheckStatus->clear();
    CheckStatus->setToolTip({});
    Suggestions->showSuggestions({});
    Changes->clear();
    allowed_ = false;
    LineLengths->showCheck(session_.checkOpenPhrase({}));
    emit allowedChanged(false);
}

void PhraseEditor::setEditable(bool editable)
{
    Memo1->setReadOnly(!editable);
    // Read only or not, the memo is reached as the editor's shape has it.
    Memo1->setFocusPolicy(memoFocus_);
}

void PhraseEditor::revert()
{
    if (!textChanged())
        return;
    Memo1->putText(openedText_);
}

void PhraseEditor::showChanges()
{
    if (!isVisible() || shownIndex_ < 0)
        return;
    const HistoryRead read =
        lastChanges(session_.loadedScriptName(), size_t(shownIndex_), ShownChanges,
                    ProjectOptions{.folder = session_.folder(), .busyTimeoutMs = WindowBusyTimeoutMs});
    QStringList lines;
    for (const HistoryRecord& record : read.records)
        lines.append(changeLine(record));
    if (!read.outcome.done())
        lines.append(QString::fromStdString(read.outcome.reason));
    else if (lines.isEmpty())
        lines.append(QStringLiteral("none recorded"));
    Changes->setPlainText(lines.join(u'\n'));
}

void PhraseEditor::Memo1Change()
{
    if (shownIndex_ < 0)
        return;
    std::vector<std::string> lines;
    for (const QString& line : memoLines(Memo1->memoText()))
        lines.push_back(lineBytes(line).value_or(std::string(size_t(line.size()), ' ')));
    const PhraseCheck check = session_.checkOpenPhrase(lines);

    LineLengths->showCheck(check);
    Label4->setText(QString::fromStdString(check.status()));
    setTextColour(*Label4, check.ok() ? BlueColour : RedColour);
    allowed_ = check.ok();
    if (check.ok())
        showTypedNotice();
    showChecks(lines);
    emit allowedChanged(allowed_);
}

void PhraseEditor::showChecks(const std::vector<std::string>& lines)
{
    QStringList failing, said;
    for (const CheckFinding& finding : session_.checkTypedPhrase(lines)) {
        QString id = QString::fromLatin1(finding.check->id.data(), qsizetype(finding.check->id.size()));
        if (finding.accepted)
            id += " (accepted)";
        if (!failing.contains(id))
            failing.append(id);
        said.append(id + ": " + QString::fromStdString(finding.message));
    }
    CheckStatus->setText(failing.isEmpty() ? QString() : "Checks: " + failing.join(", "));
    CheckStatus->setToolTip(said.join(u'\n'));
}

void PhraseEditor::showTypedNotice()
{
    const PhraseMemo::Notice typed = Memo1->notice();
    const QString status = QString::fromStdString(std::string(StatusPrefix));
    if (!typed.keptOut.isEmpty())
        showStatus(status + typed.keptOut.join(u", ") + QString::fromStdString(std::string(KeptOutReason)), RedColour);
    else if (!typed.replaced.empty())
        showStatus(status + "OK; " + displayLine(replacementText(typed.replaced)), NavyColour);
    else if (typed.drawnAsOtherLetters)
        showStatus(status + "OK; " + displayLine(DrawnAsOtherLetters), MaroonColour);
}

void PhraseEditor::showStatus(const QString& text, const QColor& hue)
{
    Label4->setText(text);
    setTextColour(*Label4, hue);
}

bool PhraseEditor::textChanged() const
{
    return Memo1->memoText() != openedText_;
}

bool PhraseEditor::commitMemo()
{
    std::vector<std::string> lines;
    for (const QString& line : memoLines(Memo1->memoText())) {
        std::optional<std::string> bytes = lineBytes(line);
        // The memo keeps such characters out; should one get past it, commit nothing.
        if (!bytes) {
            QApplication::beep();
            return false;
        }
        lines.push_back(std::move(*bytes));
    }
    if (const auto refused = session_.commitPhrase(lines)) {
        // The reason stays, and the text with it for another try.
        showStatus(QString::fromStdString(refusalStatus(refused->reason)), RedColour);
        return false;
    }
    // What the memo holds is the phrase's text now.
    openedText_ = Memo1->memoText();
    emit committed();
    return true;
}

void PhraseEditor::takeSuggestion(int number)
{
    const std::optional<QString> text = Suggestions->memoText(number);
    if (!text || Memo1->isReadOnly()) {
        QApplication::beep();
        return;
    }
    Memo1->putText(*text);
    Memo1->setFocus();
}

bool PhraseEditor::editorKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        emit leaveWanted();
    else if (enter && modifiers == Qt::ControlModifier)
        emit commitWanted();
    else if (key.key() == Qt::Key_Down && modifiers == Qt::ControlModifier)
        emit stepWanted(PhraseStep::Next);
    else if (key.key() == Qt::Key_Up && modifiers == Qt::ControlModifier)
        emit stepWanted(PhraseStep::Previous);
    else if (key.key() == Qt::Key_Down && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        emit stepWanted(PhraseStep::NextUntranslated);
    else if (key.key() >= Qt::Key_1 && key.key() < Qt::Key_1 + SuggestionList::Shown &&
             modifiers == Qt::ControlModifier)
        takeSuggestion(key.key() - Qt::Key_1 + 1);
    else
        return false;
    return true;
}

void PhraseEditor::addButtonRow(QBoxLayout* row)
{
    auto* form = static_cast<QBoxLayout*>(layout());
    form->insertLayout(form->indexOf(ChangesCaption), row);
}

bool PhraseEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && editorKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
