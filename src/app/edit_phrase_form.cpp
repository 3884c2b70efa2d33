#include "app/edit_phrase_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "app/display_text.h"
#include "app/form_style.h"
#include "app/line_length_column.h"
#include "app/phrase_memo.h"
#include "app/suggestion_list.h"
#include "app/window_sizes.h"
#include "format/letter_form.h"
#include "project/phrase_history.h"
#include "session/editor_session.h"
#include "session/phrase_check.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

constexpr QChar EscapeKey(27);

// Where the dialog's size is kept between openings and between runs.
const QString SizeSetting = QStringLiteral("EditPhrase/size");

// Shown in place of the original when the script has none to hold the phrase against.
const QString NoOriginal = QString::fromUtf8("\u2014");

// How many of a phrase's last changes the dialog shows.
constexpr size_t ShownChanges = 5;

// The height of a text box that shows `lines` lines of its font.
int heightForLines(const QPlainTextEdit& box, int lines)
{
    return lines * box.fontMetrics().lineSpacing() + 2 * int(box.document()->documentMargin()) + 2 * box.frameWidth();
}

// The width of a text box that shows a line one character longer than a phrase's line
// may be beside its scrollbar, so that the length test, not the width, is what the
// translator meets.
int widthForLongLine(const QPlainTextEdit& box)
{
    const int text = box.fontMetrics().horizontalAdvance(QString(int(MaxLineLength) + 1, u'W'));
    return text + 2 * box.frameWidth() + 2 * int(box.document()->documentMargin()) + box.cursorWidth() +
           box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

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

} // namespace

TForm2::TForm2(EditorSession& session, QWidget& mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session),
      mainWindow_(mainWindow)
{
    setObjectName("Form2");
    setWindowTitle("Edit Phrase");
    setFont(formFont());
    fillBackground(*this, palette().color(QPalette::Button));

    OriginalCaption = new QLabel("Original:", this);
    OriginalCaption->setObjectName("OriginalCaption");
    Original = new QPlainTextEdit(this);
    Original->setObjectName("Original");
    Original->setReadOnly(true);
    Original->setFont(memoFont());
    Original->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The translator may select and copy from it, but Tab goes from the memo to OK.
    Original->setFocusPolicy(Qt::ClickFocus);
    Original->setToolTip("The phrase as the game has it (orig/), in readable letters");
    // Read only, so in the dialog's own colours rather than a text box's.
    QPalette readOnly = Original->palette();
    readOnly.setColor(QPalette::Base, palette().color(QPalette::Window));
    readOnly.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    Original->setPalette(readOnly);
    OriginalCaption->setBuddy(Original);

    Memo1 = new PhraseMemo(this);
    Memo1->setObjectName("Memo1");
    LineLengths = new LineLengthColumn(*Memo1, this);
    Shape1 = LineLengths->fourthLineCircle();

    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label4->setAlignment(Qt::AlignCenter);
    // A status of many replacements takes more lines, never more width: the dialog keeps its size.
    Label4->setWordWrap(true);
    CheckStatus = new QLabel(this);
    CheckStatus->setObjectName("CheckStatus");
    CheckStatus->setAlignment(Qt::AlignCenter);
    // One line, whether or not a check fails: the memo keeps its height as the text changes.
    CheckStatus->setMinimumHeight(CheckStatus->fontMetrics().height());
    setTextColour(*CheckStatus, MaroonColour);

    Suggestions = new SuggestionList(this);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setEnabled(false);
    Button2 = new QPushButton("Cancel", this);
    Button2->setObjectName("Button2");
    // Enter on a button presses it, as in any dialog.
    for (QPushButton* button : {Button1, Button2}) {
        button->setAutoDefault(true);
        button->setFixedHeight(25);
    }

    // How the phrase got its text: read as the Original is, and copied from at most.
    ChangesCaption = new QLabel("Changes:", this);
    ChangesCaption->setObjectName("ChangesCaption");
    Changes = new QPlainTextEdit(this);
    Changes->setObjectName("Changes");
    Changes->setReadOnly(true);
    Changes->setLineWrapMode(QPlainTextEdit::NoWrap);
    Changes->setFocusPolicy(Qt::ClickFocus);
    Changes->setToolTip("The phrase's last changes that reached its file, with their time and source (velmora.db)");
    Changes->setPalette(readOnly);
    ChangesCaption->setBuddy(Changes);

    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(6);
    memoRow->addWidget(Memo1, 1);
    memoRow->addWidget(LineLengths);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    buttonRow->addWidget(Button1, 1);
    buttonRow->addWidget(Button2, 1);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(8, 6, 8, 0);
    form->setSpacing(4);
    form->addWidget(OriginalCaption);
    form->addWidget(Original, 2);
    form->addLayout(memoRow, 3);
    form->addWidget(Label4);
    form->addWidget(CheckStatus);
    form->addWidget(Suggestions);
    form->addLayout(buttonRow);
    form->addWidget(ChangesCaption);
    form->addWidget(Changes, 1);
    form->addSpacing(4);

    Original->setMinimumHeight(heightForLines(*Original, 1));
    Memo1->setMinimumHeight(heightForLines(*Memo1, 3));
    Changes->setMinimumHeight(heightForLines(*Changes, 2));
    // Opens wide enough for a line too long and tall enough for three lines of the
    // original over five of the memo and five changes, unless the translator has made
    // it another size.
    const QSize designed(16 + widthForLongLine(*Memo1) + 6 + LineLengths->width(),
                         sizeHint().height() - Original->sizeHint().height() - Memo1->sizeHint().height() +
                             heightForLines(*Original, 3) + heightForLines(*Memo1, 5) +
                             heightForLines(*Changes, int(ShownChanges)) - Changes->sizeHint().height());
    resize(keptSize(*this, SizeSetting, designed));

    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm2::Memo1Change);
    connect(Memo1, &PhraseMemo::typedNoted, this, &TForm2::Memo1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    for (QWidget* control :
         {static_cast<QWidget*>(Original), static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Button1),
          static_cast<QWidget*>(Button2), static_cast<QWidget*>(Changes)})
        control->installEventFilter(this);
}

void TForm2::showPhrase(const std::vector<std::string>& lines)
{
    const std::optional<std::vector<std::string>> original = session_.openPhraseOriginal();
    Original->setPlainText(original ? displayLines(*original) : NoOriginal);

    QString text;
    for (const std::string& line : lines)
        text += displayLine(line) + u'\n';
    Memo1->setHeldText(joinPhraseLines(lines));
    {
        // One verdict for the whole text, not one per line put in.
        const QSignalBlocker blocker(Memo1);
        Memo1->setPlainText(text);
    }
    openedText_ = Memo1->memoText();
    done_ = false;
    // Read from velmora.db once the dialog is shown, so that it opens at once.
    Changes->clear();
    QTimer::singleShot(0, this, &TForm2::showChanges);
    // The loaded text's own verdict: lengths, status, circle and OK all agree with it.
    Memo1Change();

    move(mainWindow_.frameGeometry().center() - rect().center());
    show();
    if (windowHandle() && mainWindow_.windowHandle())
        windowHandle()->setTransientParent(mainWindow_.windowHandle());
    activateWindow();
    Memo1->setFocus();
}

void TForm2::showChanges()
{
    if (!isVisible())
        return;
    const HistoryRead read =
        lastChanges(session_.loadedScriptName(), size_t(std::max(session_.openPhraseIndex(), 0)), ShownChanges,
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

void TForm2::Memo1Change()
{
    std::vector<std::string> lines;
    for (const QString& line : memoLines(Memo1->memoText()))
        lines.push_back(lineBytes(line).value_or(std::string(size_t(line.size()), ' ')));
    const PhraseCheck check = session_.checkOpenPhrase(lines);

    LineLengths->showCheck(check);
    Label4->setText(QString::fromStdString(check.status()));
    setTextColour(*Label4, check.ok() ? BlueColour : RedColour);
    Button1->setEnabled(check.ok());
    if (check.ok())
        showTypedNotice();
    showChecks(lines);
}

void TForm2::showChecks(const std::vector<std::string>& lines)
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

void TForm2::showTypedNotice()
{
    const PhraseMemo::Notice typed = Memo1->notice();
    const QString status = QString::fromStdString(std::string(StatusPrefix));
    if (!typed.keptOut.isEmpty()) {
        Label4->setText(status + typed.keptOut.join(u", ") + QString::fromStdString(std::string(KeptOutReason)));
        setTextColour(*Label4, RedColour);
    } else if (!typed.replaced.empty()) {
        Label4->setText(status + "OK; " + displayLine(replacementText(typed.replaced)));
        setTextColour(*Label4, NavyColour);
    } else if (typed.drawnAsOtherLetters) {
        Label4->setText(status + "OK; " + displayLine(DrawnAsOtherLetters));
        setTextColour(*Label4, MaroonColour);
    }
}

bool TForm2::textChanged() const
{
    return Memo1->memoText() != openedText_;
}

void TForm2::FormKeyPress(QChar key)
{
    if (key == EscapeKey)
        close();
}

bool TForm2::commitMemo()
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
        // The dialog stays open with the reason, and OK stays enabled for another try.
        Label4->setText(QString::fromStdString(refusalStatus(refused->reason)));
        setTextColour(*Label4, RedColour);
        return false;
    }
    emit phraseCommitted();
    return true;
}

void TForm2::Button1Click()
{
    if (commitMemo())
        closeDone();
}

void TForm2::goToNeighbour(PhraseStep step)
{
    if (textChanged()) {
        // OK would be disabled: the status line already says why.
        if (!Button1->isEnabled() || !commitMemo())
            return;
    }
    closeDone();
    emit neighbourWanted(step);
}

void TForm2::closeDone()
{
    done_ = true;
    close();
}

void TForm2::takeSuggestion(int number)
{
    const std::optional<QString> text = Suggestions->memoText(number);
    if (!text) {
        QApplication::beep();
        return;
    }
    Memo1->putText(*text);
    Memo1->setFocus();
}

void TForm2::Button2Click()
{
    close();
}

bool TForm2::dialogKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        FormKeyPress(EscapeKey);
    else if (enter && modifiers == Qt::ControlModifier)
        Button1->click(); // nothing while OK is disabled
    else if (key.key() == Qt::Key_Down && modifiers == Qt::ControlModifier)
        goToNeighbour(PhraseStep::Next);
    else if (key.key() == Qt::Key_Up && modifiers == Qt::ControlModifier)
        goToNeighbour(PhraseStep::Previous);
    else if (key.key() == Qt::Key_Down && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        goToNeighbour(PhraseStep::NextUntranslated);
    else if (key.key() >= Qt::Key_1 && key.key() < Qt::Key_1 + SuggestionList::Shown &&
             modifiers == Qt::ControlModifier)
        takeSuggestion(key.key() - Qt::Key_1 + 1);
    else
        return false;
    return true;
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && dialogKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (!dialogKey(*event))
        QWidget::keyPressEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Every way of closing, the window manager's included, ends as Cancel does, and
    // none of them drops a changed text without asking.
    if (!done_ && !session_.mayLeavePhrase(textChanged())) {
        event->ignore();
        Memo1->setFocus();
        return;
    }
    keepSize(*this, SizeSetting);
    event->accept();
    emit closed();
}

} // namespace velmora
