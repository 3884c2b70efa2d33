#include "app/edit_phrase_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>

#include "app/display_text.h"
#include "app/form_style.h"
#include "app/phrase_memo.h"
#include "session/editor_session.h"
#include "session/phrase_check.h"

namespace velmora {

namespace {

constexpr QChar EscapeKey(27);

QPixmap redCircle(int diameter)
{
    QPixmap pixmap(diameter, diameter);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RedColour);
    painter.drawEllipse(0, 0, diameter, diameter);
    return pixmap;
}

// How much wider than its design width the memo must be to show a line one character
// longer than a phrase's line may be, so that the length test, not the width, is
// what the translator meets.
int memoWidening(const PhraseMemo& memo, int designWidth)
{
    const int text = memo.fontMetrics().horizontalAdvance(QString(int(MaxLineLength) + 1, u'W'));
    const int margins = 2 * memo.frameWidth() + 2 * int(memo.document()->documentMargin()) + memo.cursorWidth();
    return std::max(0, text + margins - designWidth);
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

    Memo1 = new PhraseMemo(this);
    Memo1->setObjectName("Memo1");
    const int wider = memoWidening(*Memo1, 569);
    Memo1->setGeometry(8, 8, 569 + wider, 73);

    const std::array<QLabel**, 3> lengthLabels = {&Label1, &Label2, &Label3};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = new QLabel(QString("Label%1").arg(i + 1), this);
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setGeometry(584 + wider, 12 + 16 * i, 32, 13);
        *lengthLabels[size_t(i)] = label;
    }
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(0, 88, 609 + wider, 13);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(0, 104, 313 + wider / 2, 25);
    Button1->setEnabled(false);
    Button2 = new QPushButton("Cancel", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(312 + wider / 2, 104, 297 + wider - wider / 2, 25);

    Shape1 = new QLabel(this);
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(584 + wider, 60, 14, 14);
    Shape1->setPixmap(redCircle(14));
    Shape1->hide();

    setFixedSize(609 + wider, 129);
    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm2::Memo1Change);
    connect(Memo1, &PhraseMemo::typedNoted, this, &TForm2::Memo1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    for (QWidget* control :
         {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
        control->installEventFilter(this);
}

void TForm2::showPhrase(const std::vector<std::string>& lines)
{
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
    // The loaded text's own verdict: labels, status, circle and OK all agree with it.
    Memo1Change();

    move(mainWindow_.frameGeometry().center() - rect().center());
    show();
    if (windowHandle() && mainWindow_.windowHandle())
        windowHandle()->setTransientParent(mainWindow_.windowHandle());
    activateWindow();
    Memo1->setFocus();
}

void TForm2::Memo1Change()
{
    std::vector<size_t> lengths;
    for (const QString& line : memoLines(Memo1->memoText()))
        lengths.push_back(size_t(line.size()));
    // A menu item that already holds a line break keeps it while its text is unchanged.
    const bool oneLine = session_.openPhraseHoldsOneLine() && Memo1->memoText() != openedText_;
    const PhraseCheck check = checkPhrase(lengths, oneLine);

    const std::array<QLabel*, 3> lengthLabels = {Label1, Label2, Label3};
    for (size_t i = 0; i < lengthLabels.size(); ++i) {
        lengthLabels[i]->setText(QString::number(check.lengths[i]));
        setTextColour(*lengthLabels[i], check.tooLong[i] ? RedColour : BlueColour);
    }
    Label4->setText(QString::fromStdString(check.status()));
    setTextColour(*Label4, check.ok() ? BlueColour : RedColour);
    Shape1->setVisible(check.tooManyLines);
    Button1->setEnabled(check.ok());
    if (check.ok())
        showTypedNotice();
}

void TForm2::showTypedNotice()
{
    const TypedText& typed = Memo1->typedSoFar();
    const QString status = QString::fromStdString(std::string(StatusPrefix));
    if (!typed.keptOut.isEmpty()) {
        Label4->setText(status + typed.keptOut.join(u", ") + QString::fromStdString(std::string(KeptOutReason)));
        setTextColour(*Label4, RedColour);
    } else if (!typed.reports.replaced.empty()) {
        Label4->setText(status + "OK; " + displayLine(replacementText(typed.reports.replaced)));
        setTextColour(*Label4, NavyColour);
    } else if (typed.reports.drawnAsOtherLetters) {
        Label4->setText(status + "OK; " + displayLine(DrawnAsOtherLetters));
        setTextColour(*Label4, MaroonColour);
    }
}

void TForm2::FormKeyPress(QChar key)
{
    if (key == EscapeKey)
        close();
}

void TForm2::Button1Click()
{
    std::vector<std::string> lines;
    for (const QString& line : memoLines(Memo1->memoText())) {
        std::optional<std::string> bytes = lineBytes(line);
        // The memo keeps such characters out; should one get past it, commit nothing.
        if (!bytes) {
            QApplication::beep();
            return;
        }
        lines.push_back(std::move(*bytes));
    }
    if (const auto refused = session_.commitPhrase(lines)) {
        // The dialog stays open with the reason, and OK stays enabled for another try.
        Label4->setText(QString::fromStdString(refusalStatus(*refused)));
        setTextColour(*Label4, RedColour);
        return;
    }
    emit phraseCommitted();
    close();
}

void TForm2::Button2Click()
{
    close();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FormKeyPress(EscapeKey);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        FormKeyPress(EscapeKey);
    else
        QWidget::keyPressEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Every way of closing, the window manager's included, ends as Cancel does.
    event->accept();
    emit closed();
}

} // namespace velmora
