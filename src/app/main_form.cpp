#include "app/main_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/display_text.h"
#include "app/edit_phrase_form.h"
#include "app/focus_mark.h"
#include "app/memory_loader.h"
#include "app/form_style.h"
#include "app/index_refresher.h"
#include "app/message_presenter.h"
#include "app/phrase_editor.h"
#include "app/phrase_grid_model.h"
#include "app/phrase_memo.h"
#include "app/qt_window_port.h"
#include "app/replace_form.h"
#include "app/script_list_delegate.h"
#include "app/shared_columns.h"
#include "project/editor_records.h"
#include "session/editor_session.h"
#include "session/script_progress.h"

namespace velmora {

namespace {

constexpr QChar EnterKey(13);
const QString MainCaption = "Velmora - Script Editor   (Kopa)";

QFrame* newPanel(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    fillBackground(*frame, frame->palette().color(QPalette::Button));
    return frame;
}

// A button of the designed size, or as wide as its caption needs in the font it has.
QPushButton* newButton(const char* name, const QString& caption, QSize size, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(size.width());
    button->setFixedHeight(size.height());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QSplitter* newSplitter(const char* name, Qt::Orientation orientation, QWidget* parent)
{
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(name);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet("QSplitter::handle { background: palette(mid); border: 1px outset palette(mid); }");
    return splitter;
}

} // namespace

TForm1::TForm1(const std::vector<std::string>& arguments) : QWidget(nullptr)
{
    useReadablePalette();
    buildControls();

    phrases_ = std::make_unique<PhraseGridModel>();
    List->setModel(phrases_.get());
    configureGrid();
    buildPhraseMenu();
    connect(List->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                List->viewport()->update(); // the focus mark goes with the current row
                followLog(current.row());
                paneRowChanged(current.row(), previous.row());
            });
    port_ = std::make_unique<QtWindowPort>(
        *info, [this] { showPhrases(); }, *Gauge1, *StatusBar1, std::make_unique<MessageBoxPresenter>(this));
    session_ = std::make_unique<EditorSession>(workspace_, *port_);
    session_->recordSavesWith(recordEditorSave);
    form2_ = std::make_unique<TForm2>(*session_, *this);
    Form2 = form2_.get();
    buildPane();
    replaceForm_ = std::make_unique<TReplaceForm>(*session_, *this);
    ReplaceForm = replaceForm_.get();
    memory_ = new MemoryLoader(this);
    connect(memory_, &MemoryLoader::loaded, this, &TForm1::memoryLoaded);
    connect(ReplaceForm, &TReplaceForm::replaced, this, [this] {
        StatusBar1->showMessage(ReplaceForm->Status->text());
        finishHandler();
    });

    connect(FileList, &QListWidget::itemSelectionChanged, this, &TForm1::FileListClick);
    connect(FileList, &QListWidget::itemClicked, this, &TForm1::FileListClick);
    List->installEventFilter(this);
    List->viewport()->installEventFilter(this);
    FileList->installEventFilter(this);
    connect(FileList, &QListWidget::currentRowChanged, FileList->viewport(), qOverload<>(&QWidget::update));
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(btChgCPClick, &QPushButton::clicked, this, &TForm1::btChgCPClickClick);
    connect(Form2, &TForm2::phraseCommitted, this, [this] {
        finishHandler();
        noteTypedReplacements();
    });
    connect(Form2, &TForm2::closed, this, [this] {
        setEnabled(true);
        ReplaceForm->setEnabled(true);
        activateWindow();
        returnToPhrase(session_->openPhraseIndex());
        showPanePhrase();
    });
    connect(Form2, &TForm2::neighbourWanted, this, &TForm1::openNeighbour);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] {
        if (Button1->isEnabled())
            Button1Click();
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
            &TForm1::btChgCPClickClick);
    buildCounters();

    FormCreate(arguments);
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    setObjectName("Form1");
    setWindowTitle(MainCaption);
    setFont(formFont());
    // The active title bar's colour, which the panels cover all but at the edges.
    fillBackground(*this, palette().color(QPalette::Active, QPalette::Highlight));
    setMinimumSize(400, 300);
    resize(920, 640);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    Splitter1 = newSplitter("Splitter1", Qt::Horizontal, Pages);
    Pages->addWidget(Splitter1);
    buildNoScriptsPage();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    fillBackground(*StatusBar1, palette().color(QPalette::Button));
    Progress = new QLabel(StatusBar1);
    Progress->setObjectName("Progress");
    StatusBar1->addPermanentWidget(Progress);
    GameStatus = new QLabel(StatusBar1);
    GameStatus->setObjectName("GameStatus");
    StatusBar1->addPermanentWidget(GameStatus);
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    formLayout->addWidget(Pages, 1);
    formLayout->addWidget(StatusBar1);
    buildMenu();
    formLayout->setMenuBar(MainMenu);

    lpanel = newPanel("lpanel", Splitter1);
    GameLabel = new QLabel(lpanel);
    GameLabel->setObjectName("GameLabel");
    GameLabel->setWordWrap(true);
    GameLabel->setMargin(2);
    GameLabel->setToolTip("How far the whole game is translated: the scripts of old/ that could be counted");
    FileList = new QListWidget(lpanel);
    FileList->setObjectName("FileList");
    FileList->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextColour(*FileList, BlueColour);
    QFont fileFont = formFont();
    fileFont.setBold(true);
    FileList->setFont(fileFont);
    FileList->setItemDelegate(new ScriptListDelegate(FileList));
    auto* leftLayout = new QVBoxLayout(lpanel);
    leftLayout->setContentsMargins(1, 1, 1, 1);
    leftLayout->setSpacing(1);
    leftLayout->addWidget(GameLabel);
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
    // Nothing typed here is ever undone: a load's thousands of lines need no undo steps.
    info->setUndoRedoEnabled(false);
    info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The log is read with the mouse; Tab goes from the scripts to the phrases.
    info->setFocusPolicy(Qt::ClickFocus);
    auto* logLayout = new QVBoxLayout(Panel1);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(info);

    panel = newPanel("panel", Splitter2);
    Splitter2->addWidget(Panel1);
    Splitter2->addWidget(panel);
    // Both panes share the window's growth, the grid a larger part of it.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 2);
    Splitter2->setSizes({112, 275});

    List = new QTableView(panel);
    List->setObjectName("List");
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setTabKeyNavigation(false);
    List->setWordWrap(false);
    List->setTextElideMode(Qt::ElideRight);
    List->verticalHeader()->hide();
    List->setItemDelegate(new FocusRowDelegate(List));

    // How far the script is translated; while a load runs, how far it has read.
    Gauge1 = new QProgressBar(panel);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    Gauge1->setFormat({});
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setFixedHeight(16);

    Button1 = newButton("Button1", "Save", {61, 21}, panel);
    Button1->setEnabled(false);
    Button2 = newButton("Button2", "Discard", {57, 21}, panel);
    Button2->setEnabled(false);
    Button3 = newButton("Button3", "Generate", {57, 21}, panel);
    btChgCPClick = newButton("btChgCPClick", "RUS", {51, 20}, panel);
    // Pressed on purpose only: by the mouse or Ctrl+R, never by Tab and Space on the way.
    btChgCPClick->setFocusPolicy(Qt::NoFocus);
    btChgCPClick->setToolTip("Turn the phrases still in the game's font codes into Windows-1251 letters (Ctrl+R)");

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
    buildFindBar();
    phraseLayout->addWidget(FindBar);
    phraseLayout->addWidget(GameFinds);
    phraseLayout->addWidget(List, 1);
    phraseLayout->addLayout(bottomRow);

    setTabOrder(FileList, List);
    setTabOrder(List, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
}

void TForm1::configureGrid()
{
    // Rows high enough for Cyrillic descenders, all of one height so that a long
    // script scrolls without measuring each row.
    QHeaderView* rows = List->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(List->fontMetrics().height() + 6);
    QHeaderView* columns = List->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    const int digit = List->fontMetrics().horizontalAdvance(u'0');
    columns->resizeSection(PhraseGridModel::Index, digit * 5 + 8);
    columns->resizeSection(PhraseGridModel::Marks, digit * 2 + 10);
    columns->resizeSection(PhraseGridModel::Lengths, digit * 10);
    columns->resizeSection(PhraseGridModel::State, List->fontMetrics().horizontalAdvance("translated") + 12);
    columns->resizeSection(PhraseGridModel::Kind, List->fontMetrics().horizontalAdvance("menu item") + 12);
    // What the phrase was and what it says now share the rest of the width.
    sharedColumns_ = new SharedColumns(*List, PhraseGridModel::Original, PhraseGridModel::Translation);
}

void TForm1::setPresenter(std::unique_ptr<MessagePresenter> presenter)
{
    port_->setPresenter(std::move(presenter));
}

void TForm1::FormCreate(const std::vector<std::string>& arguments)
{
    session_->start(arguments);
    restoreSizes();
    rememberWorkspace();
    showWorkspace();
}

void TForm1::FileListClick()
{
    // The list goes on moving its selection after this handler has put it back, within
    // the same click or key press; those moves are its own, not the translator's.
    if (puttingSelectionBack_)
        return;
    // The text typed in the pane belongs to the script shown: committed before it goes.
    if (!settlePane()) {
        puttingSelectionBack_ = true;
        QTimer::singleShot(0, this, [this] {
            const QSignalBlocker blocker(FileList);
            FileList->setCurrentRow(session_->loadedFileIndex());
            puttingSelectionBack_ = false;
        });
        return;
    }
    // The selection, not the current row: the list makes its first row current, but
    // not selected, when it first takes the focus.
    const QList<QListWidgetItem*> selected = FileList->selectedItems();
    const int row = selected.isEmpty() ? -1 : FileList->row(selected.front());
    const auto putSelectionBack = [this](int loaded) {
        const QSignalBlocker blocker(FileList);
        FileList->setCurrentRow(loaded);
    };
    port_->holdMessages();
    const EditorSession::Selection selection = session_->selectScript(row, putSelectionBack);
    if (selection == EditorSession::Selection::Loaded) {
        // The changes of the script before were saved or dropped after the selection was
        // put back for the question.
        putSelectionBack(session_->loadedFileIndex());
        // What the status bar says belongs to the script shown.
        StatusBar1->clearMessage();
        // A preview tells changes to the script it was made of.
        if (ReplaceForm->isVisible())
            ReplaceForm->close();
        // The script before shows its file's count again, without the changes dropped.
        showIndexedCounts();
    }
    if (selection == EditorSession::Selection::Refused) {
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
    // The current row, selected or not: Tab into the grid and Ctrl+Home leave the first
    // row current without selecting it.
    const QModelIndex current = List->currentIndex();
    const bool shown = current.isValid() && !List->isRowHidden(current.row());
    // What was typed in the pane is committed first, as a move to another phrase would.
    if (!settlePane())
        return;
    const auto lines = session_->openPhrase(shown ? current.row() : -1);
    if (!lines)
        return;
    // The phrase in the dialog is the translator's until it closes: no replace changes
    // it meanwhile, and the pane only shows it.
    setEnabled(false);
    ReplaceForm->setEnabled(false);
    EditorPane->setEditable(false);
    Form2->showPhrase(*lines);
    showSuggestions(*Form2->Suggestions);
}

void TForm1::ListKeyPress(QChar key)
{
    if (key == EnterKey)
        ListDblClick();
}

void TForm1::Button1Click()
{
    if (!settlePane())
        return;
    port_->holdMessages(); // the Save loads the script again
    session_->save();
    finishHandler();
}

void TForm1::Button2Click()
{
    port_->holdMessages();
    // The text typed in the pane goes with the other changes.
    if (session_->discard())
        EditorPane->revert();
    finishHandler();
}

void TForm1::Button3Click()
{
    // The copy is made of the script with what was typed in the pane, as a Save is.
    if (!settlePane())
        return;
    port_->holdMessages(); // changes saved or dropped first load the script again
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
    port_->endWalk();
    Button1->setEnabled(session_->modified());
    Button2->setEnabled(session_->modified());
    Button3->setEnabled(!session_->loadedScriptName().empty());
    const std::string name = session_->loadedScriptName();
    setWindowTitle(name.empty() ? MainCaption
                                : QString::fromLocal8Bit(name.data(), qsizetype(name.size())) + "[*] - " + MainCaption);
    setWindowModified(session_->modified());
    showProgress();
    showHistory();
    // A step that changed the phrases changed their lines of the log.
    if (logBehind_)
        showLog();
    if (!FindText->text().isEmpty() || Filter->currentIndex() != 0 || !FindCount->text().isEmpty())
        applyFind();
    // The pane shows the phrase as the step left it, unless it holds the translator's typing.
    if (!EditorPane->textChanged())
        showPanePhrase();
    // The window shows the script whole: the boxes of the walks may come now.
    port_->showHeldMessages();
}

void TForm1::noteTypedReplacements()
{
    const PhraseMemo::Notice reports = Form2->Memo1->notice();
    QString note;
    if (!reports.replaced.empty())
        note = " " + displayLine(replacementText(reports.replaced)) + ".";
    if (reports.drawnAsOtherLetters)
        note += " Note: " + displayLine(DrawnAsOtherLetters) + ".";
    if (!note.isEmpty())
        StatusBar1->showMessage(StatusBar1->currentMessage() + note);
}

void TForm1::showPhrases()
{
    phrases_->setRows(session_->phraseRows());
    logBehind_ = true;
}

void TForm1::showProgress()
{
    if (session_->loadedScriptName().empty()) {
        Progress->clear();
        Gauge1->setRange(0, 1);
        Gauge1->setValue(0);
        Gauge1->setFormat({});
        showGameProgress();
        return;
    }
    const TranslationProgress counted = progressOf(phrases_->rows());
    const QString progress = progressText(counted);
    Progress->setText(progress);
    // The gauge beside Save: how far the script is translated.
    Gauge1->setRange(0, std::max<int>(1, int(counted.translatable)));
    Gauge1->setValue(int(counted.translated));
    Gauge1->setFormat(counted.translatable == 0 ? progress : QString("%p% translated"));
    showScriptCount(session_->loadedFileIndex(), counted);
    showGameProgress();
}

void TForm1::sayNoNeighbour(int from, PhraseStep step)
{
    StatusBar1->showMessage(
        step == PhraseStep::NextUntranslated
            ? QString("No phrase after %1 is left to translate.").arg(from)
            : QString("Phrase %1 is the %2 one.").arg(from).arg(step == PhraseStep::Previous ? "first" : "last"));
}

void TForm1::openNeighbour(PhraseStep step)
{
    const int from = List->currentIndex().row();
    const std::optional<int> row = session_->neighbourPhrase(from, step);
    if (!row) {
        sayNoNeighbour(from, step);
        return;
    }
    returnToPhrase(*row);
    ListDblClick();
}

void TForm1::returnToPhrase(int row)
{
    if (row >= 0 && row < phrases_->rowCount()) {
        List->setCurrentIndex(phrases_->index(row, PhraseGridModel::Translation));
        List->scrollTo(List->currentIndex());
    }
    List->setFocus();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The focus mark is on the whole current row while the view has the focus.
    if ((watched == List || watched == FileList) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<QAbstractItemView*>(watched)->viewport()->update();
    if (watched == List && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ListKeyPress(EnterKey);
            return true;
        }
    }
    if (watched == List->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click below the last row opens nothing.
        if (List->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
            ListDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // While a phrase is being edited the window takes no input, closing included.
    if (Form2->isVisible()) {
        event->ignore();
        return;
    }
    // A text typed in the pane is committed, or dropped when the translator agrees.
    if (!settlePane() && !session_->mayLeavePhrase(true)) {
        event->ignore();
        return;
    }
    port_->holdMessages(); // a Save before closing loads the script again
    const bool closing = session_->mayClose();
    finishHandler();
    if (!closing) {
        event->ignore();
        return;
    }
    keepSizes();
    event->accept();
}

} // namespace velmora
