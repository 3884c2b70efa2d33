#include "app/main_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "app/edit_phrase_form.h"
#include "app/form_style.h"
#include "app/message_presenter.h"
#include "app/phrase_list_model.h"
#include "app/qt_window_port.h"
#include "session/editor_session.h"

namespace velmora {

namespace {

constexpr QChar EnterKey(13);

// The phrase list's rows are 13 pixels high, as many as fit the pane.
class PhraseRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

QFrame* newPanel(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    fillBackground(*frame, frame->palette().color(QPalette::Button));
    return frame;
}

QPushButton* newButton(const char* name, const QString& caption, QSize size, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    return button;
}

QSplitter* newSplitter(const char* name, Qt::Orientation orientation, QWidget* parent)
{
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(name);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet("QSplitter::handle { background: silver; border: 1px outset silver; }");
    return splitter;
}

} // namespace

TForm1::TForm1(const std::vector<std::string>& arguments) : QWidget(nullptr)
{
    buildControls();

    phrases_ = std::make_unique<PhraseListModel>(workspace_.Entries);
    List->setModel(phrases_.get());
    port_ = std::make_unique<QtWindowPort>(*info, *phrases_, *Gauge1, std::make_unique<MessageBoxPresenter>(this));
    session_ = std::make_unique<EditorSession>(workspace_, *port_);
    form2_ = std::make_unique<TForm2>(*session_, *this);
    Form2 = form2_.get();

    connect(FileList, &QListWidget::itemSelectionChanged, this, &TForm1::FileListClick);
    connect(FileList, &QListWidget::itemClicked, this, &TForm1::FileListClick);
    List->installEventFilter(this);
    List->viewport()->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(btChgCPClick, &QPushButton::clicked, this, &TForm1::btChgCPClickClick);
    connect(Form2, &TForm2::phraseCommitted, this, &TForm1::finishHandler);
    connect(Form2, &TForm2::closed, this, [this] {
        setEnabled(true);
        activateWindow();
    });

    FormCreate(arguments);
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    setObjectName("Form1");
    setWindowTitle("Velmora - Script Editor   (Kopa)");
    setFont(formFont());
    // The active title bar's colour, which the panels cover all but at the edges.
    fillBackground(*this, palette().color(QPalette::Active, QPalette::Highlight));
    setMinimumSize(400, 300);
    resize(710, 428);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Splitter1 = newSplitter("Splitter1", Qt::Horizontal, this);
    auto* formLayout = new QHBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(Splitter1);

    lpanel = newPanel("lpanel", Splitter1);
    FileList = new QListWidget(lpanel);
    FileList->setObjectName("FileList");
    FileList->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fillBackground(*FileList, SilverColour);
    setTextColour(*FileList, BlueColour);
    QFont fileFont = formFont();
    fileFont.setBold(true);
    FileList->setFont(fileFont);
    auto* leftLayout = new QVBoxLayout(lpanel);
    leftLayout->setContentsMargins(1, 1, 1, 1);
    leftLayout->addWidget(FileList);

    rpanel = newPanel("rpanel", Splitter1);
    Splitter1->addWidget(lpanel);
    Splitter1->addWidget(rpanel);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({97, 600});

    Splitter2 = newSplitter("Splitter2", Qt::Vertical, rpanel);
    auto* rightLayout = new QVBoxLayout(rpanel);
    rightLayout->setContentsMargins(1, 1, 1, 1);
    rightLayout->addWidget(Splitter2);

    Panel1 = newPanel("Panel1", Splitter2);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    info = new QPlainTextEdit(Panel1);
    info->setObjectName("info");
    info->setReadOnly(true);
    info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fillBackground(*info, palette().color(QPalette::ToolTipBase));
    QFont logFont = formFont();
    logFont.setBold(true);
    info->setFont(logFont);
    auto* logLayout = new QVBoxLayout(Panel1);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(info);

    panel = newPanel("panel", Splitter2);
    Splitter2->addWidget(Panel1);
    Splitter2->addWidget(panel);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({112, 275});

    List = new QListView(panel);
    List->setObjectName("List");
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setUniformItemSizes(true);
    List->setItemDelegate(new PhraseRowDelegate(List));
    fillBackground(*List, LavenderColour);

    Gauge1 = new QProgressBar(panel);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setFormat("%p%");
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setFixedHeight(14);
    // The percentage in a colour that reads on the navy bar and on the white behind it.
    Gauge1->setStyleSheet("QProgressBar { border: 1px solid gray; background: white; color: rgb(230, 120, 0); }"
                          "QProgressBar::chunk { background: navy; }");

    Button1 = newButton("Button1", "Save", {61, 21}, panel);
    Button1->setEnabled(false);
    Button2 = newButton("Button2", "Discard", {57, 21}, panel);
    Button2->setEnabled(false);
    Button3 = newButton("Button3", "Generate", {57, 21}, panel);
    btChgCPClick = newButton("btChgCPClick", "RUS", {51, 20}, panel);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setContentsMargins(5, 0, 2, 0);
    bottomRow->setSpacing(0);
    bottomRow->addWidget(Gauge1, 1);
    bottomRow->addSpacing(3);
    bottomRow->addWidget(Button1);
    bottomRow->addWidget(Button2);
    bottomRow->addWidget(Button3);
    bottomRow->addSpacing(15);
    bottomRow->addWidget(btChgCPClick);
    auto* phraseLayout = new QVBoxLayout(panel);
    phraseLayout->setContentsMargins(1, 1, 1, 1);
    phraseLayout->setSpacing(2);
    phraseLayout->addWidget(List, 1);
    phraseLayout->addLayout(bottomRow);
}

void TForm1::setPresenter(std::unique_ptr<MessagePresenter> presenter)
{
    port_->setPresenter(std::move(presenter));
}

void TForm1::FormCreate(const std::vector<std::string>& arguments)
{
    session_->start(arguments);
    for (const std::string& name : session_->scripts()) {
        auto* item = new QListWidgetItem(QString::fromLocal8Bit(name.data(), qsizetype(name.size())), FileList);
        item->setSizeHint({0, 16});
    }
}

void TForm1::FileListClick()
{
    // The list goes on moving its selection after this handler has put it back, within
    // the same click or key press; those moves are its own, not the translator's.
    if (puttingSelectionBack_)
        return;
    // The selection, not the current row: the list makes its first row current, but
    // not selected, when it first takes the focus.
    const QList<QListWidgetItem*> selected = FileList->selectedItems();
    const int row = selected.isEmpty() ? -1 : FileList->row(selected.front());
    const auto putSelectionBack = [this](int loaded) {
        const QSignalBlocker blocker(FileList);
        FileList->setCurrentRow(loaded);
    };
    if (session_->selectScript(row, putSelectionBack) == EditorSession::Selection::Refused) {
        puttingSelectionBack_ = true;
        QTimer::singleShot(0, this, [this, putSelectionBack] {
            putSelectionBack(session_->loadedFileIndex());
            puttingSelectionBack_ = false;
        });
    }
    finishHandler();
}

void TForm1::ListDblClick()
{
    const QModelIndexList selected = List->selectionModel()->selectedRows();
    const auto lines = session_->openPhrase(selected.isEmpty() ? -1 : selected.front().row());
    if (!lines)
        return;
    setEnabled(false);
    Form2->showPhrase(*lines);
}

void TForm1::ListKeyPress(QChar key)
{
    if (key == EnterKey)
        ListDblClick();
}

void TForm1::Button1Click()
{
    session_->save();
    finishHandler();
}

void TForm1::Button2Click()
{
    session_->discard();
    finishHandler();
}

void TForm1::Button3Click()
{
    session_->generate();
    finishHandler();
}

void TForm1::btChgCPClickClick()
{
    session_->switchCodePage();
    finishHandler();
}

void TForm1::finishHandler()
{
    port_->flush();
    Button1->setEnabled(session_->modified());
    Button2->setEnabled(session_->modified());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ListKeyPress(EnterKey);
            return true;
        }
    }
    if (watched == List->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // While a phrase is being edited the window takes no input, closing included.
    if (Form2->isVisible() || !session_->mayClose())
        event->ignore();
    else
        event->accept();
}

} // namespace velmora
