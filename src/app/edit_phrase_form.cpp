#include "app/edit_phrase_form.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QWindow>

#include "app/form_style.h"
#include "app/line_length_column.h"
#include "app/phrase_editor.h"
#include "app/phrase_memo.h"
#include "app/suggestion_list.h"
#include "app/window_sizes.h"
#include "edit/phrase_commit.h"
#include "session/editor_session.h"

namespace velmora {

namespace {

constexpr QChar EscapeKey(27);

// Where the dialog's size is kept between openings and between runs.
const QString SizeSetting = QStringLiteral("EditPhrase/size");

// How many changes the dialog opens tall enough for.
constexpr int ShownChanges = 5;

// The width of a text box that shows a line one character longer than a phrase's line
// may be beside its scrollbar, so that the length test, not the width, is what the
// translator meets.
int widthForLongLine(const QPlainTextEdit& box)
{
    const int text = box.fontMetrics().horizontalAdvance(QString(int(MaxLineLength) + 1, u'W'));
    return text + 2 * box.frameWidth() + 2 * int(box.document()->documentMargin()) + box.cursorWidth() +
           box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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

    Editor = new PhraseEditor(session, PhraseEditor::Shape::Stacked, this);
    OriginalCaption = Editor->OriginalCaption;
    Original = Editor->Original;
    Memo1 = Editor->Memo1;
    LineLengths = Editor->LineLengths;
    Shape1 = Editor->Shape1;
    Label4 = Editor->Label4;
    CheckStatus = Editor->CheckStatus;
    Suggestions = Editor->Suggestions;
    ChangesCaption = Editor->ChangesCaption;
    Changes = Editor->Changes;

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
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    buttonRow->addWidget(Button1, 1);
    buttonRow->addWidget(Button2, 1);
    Editor->addButtonRow(buttonRow);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(8, 6, 8, 0);
    form->addWidget(Editor);
    form->addSpacing(4);

    // Opens wide enough for a line too long and tall enough for three lines of the
    // original over five of the memo and five changes, unless the translator has made
    // it another size.
    const QSize designed(16 + widthForLongLine(*Memo1) + 6 + LineLengths->width(),
                         sizeHint().height() - Original->sizeHint().height() - Memo1->sizeHint().height() +
                             heightForLines(*Original, 3) + heightForLines(*Memo1, 5) +
                             heightForLines(*Changes, ShownChanges) - Changes->sizeHint().height());
    resize(keptSize(*this, SizeSetting, designed));

    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);

    connect(Editor, &PhraseEditor::allowedChanged, Button1, &QPushButton::setEnabled);
    connect(Editor, &PhraseEditor::committed, this, &TForm2::phraseCommitted);
    connect(Editor, &PhraseEditor::commitWanted, Button1, &QPushButton::click); // nothing while OK is disabled
    connect(Editor, &PhraseEditor::stepWanted, this, &TForm2::goToNeighbour);
    connect(Editor, &PhraseEditor::leaveWanted, this, [this] { FormKeyPress(EscapeKey); });
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    for (QWidget* button : {Button1, Button2})
        button->installEventFilter(this);
}

void TForm2::showPhrase(const std::vector<std::string>& lines)
{
    done_ = false;
    Editor->showPhrase(lines);
    move(mainWindow_.frameGeometry().center() - rect().center());
    show();
    if (windowHandle() && mainWindow_.windowHandle())
        windowHandle()->setTransientParent(mainWindow_.windowHandle());
    activateWindow();
    Memo1->setFocus();
}

void TForm2::Memo1Change()
{
    Editor->Memo1Change();
}

void TForm2::FormKeyPress(QChar key)
{
    if (key == EscapeKey)
        close();
}

void TForm2::Button1Click()
{
    if (Editor->commitMemo())
        closeDone();
}

void TForm2::goToNeighbour(PhraseStep step)
{
    if (Editor->textChanged()) {
        // OK would be disabled: the status line already says why.
        if (!Button1->isEnabled() || !Editor->commitMemo())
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

void TForm2::Button2Click()
{
    close();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Editor->editorKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (!Editor->editorKey(*event))
        QWidget::keyPressEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Every way of closing, the window manager's included, ends as Cancel does, and
    // none of them drops a changed text without asking.
    if (!done_ && !session_.mayLeavePhrase(Editor->textChanged())) {
        event->ignore();
        Memo1->setFocus();
        return;
    }
    keepSize(*this, SizeSetting);
    event->accept();
    emit closed();
}

} // namespace velmora
