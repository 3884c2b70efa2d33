// The main window's part in the workspace: File > Open Folder and the folders opened
// last, the page shown where there is no old/, and the sizes kept between runs.

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/form_style.h"
#include "app/index_refresher.h"
#include "app/main_form.h"
#include "app/memory_loader.h"
#include "app/qt_window_port.h"
#include "app/replace_form.h"
#include "app/script_list_delegate.h"
#include "app/shared_columns.h"
#include "app/window_sizes.h"
#include "project/project_acceptances.h"
#include "session/editor_session.h"
#include "workspace/file_names.h"

namespace velmora {

namespace {

const QString GeometryKey = "mainWindow/geometry";
const QString ScriptsAndPhrasesKey = "mainWindow/scriptsAndPhrases";
const QString LogAndGridKey = "mainWindow/logAndGrid";
const QString GridColumnsKey = "mainWindow/gridColumns";
const QString OriginalShareKey = "mainWindow/originalShare";

} // namespace

void TForm1::buildMenu()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    fillBackground(*MainMenu, palette().color(QPalette::Button));
    FileMenu = MainMenu->addMenu("&File");
    OpenFolder = FileMenu->addAction("&Open Folder...", this, &TForm1::OpenFolderClick);
    OpenFolder->setShortcut(QKeySequence::Open);
    RecentFolders = FileMenu->addMenu("Recent &Folders");
    FileMenu->addSeparator();
    UpdateFromGame = FileMenu->addAction("&Update From a Newer Game...", this, &TForm1::UpdateFromGameClick);
    UpdateFromGame->setObjectName("UpdateFromGame");
    FileMenu->addSeparator();
    FileMenu->addAction("&Quit", QKeySequence::Quit, this, &QWidget::close);
    fillRecentFolders();
    buildEditMenu();
}

void TForm1::buildNoScriptsPage()
{
    NoScriptsPage = new QWidget(Pages);
    NoScriptsPage->setObjectName("NoScriptsPage");
    fillBackground(*NoScriptsPage, palette().color(QPalette::Button));
    NoScriptsText = new QLabel(NoScriptsPage);
    NoScriptsText->setObjectName("NoScriptsText");
    NoScriptsText->setWordWrap(true);
    NoScriptsText->setAlignment(Qt::AlignCenter);
    NoScriptsText->setTextFormat(Qt::PlainText);
    OpenFolderButton = new QPushButton("Open Folder...", NoScriptsPage);
    OpenFolderButton->setObjectName("OpenFolderButton");
    connect(OpenFolderButton, &QPushButton::clicked, this, &TForm1::OpenFolderClick);
    auto* layout = new QVBoxLayout(NoScriptsPage);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->addStretch(1);
    layout->addWidget(NoScriptsText);
    layout->addSpacing(12);
    layout->addWidget(OpenFolderButton, 0, Qt::AlignCenter);
    layout->addStretch(2);
    Pages->addWidget(NoScriptsPage);
}

void TForm1::showWorkspace()
{
    // The game's translations, for the suggestions, the fill and the filters.
    memory_->load(session_->folder());
    FileList->clear();
    for (const std::string& name : session_->scripts())
        new QListWidgetItem(QString::fromLocal8Bit(name.data(), qsizetype(name.size())), FileList);
    // The counts as the index holds them at once, then as the background refresh finds
    // the files.
    scriptCounter_->stop();
    scriptCounts_.assign(session_->scripts().size(), {});
    showIndexedCounts();
    indexRefresher_->start(session_->folder(), session_->scripts());
    if (session_->hasScriptFolder()) {
        Pages->setCurrentWidget(Splitter1);
    } else {
        NoScriptsText->setText(
            QString("There is no old/ folder in %1.\n\n"
                    "The editor works on a folder that holds the game's scripts in old/: Save writes them "
                    "there, Generate writes the game-ready copies into new/, and orig/ keeps the game's "
                    "originals.\n\nOpen that folder with File > Open Folder (Ctrl+O).")
                .arg(QDir::toNativeSeparators(QString::fromLocal8Bit(session_->folder().root().c_str()))));
        Pages->setCurrentWidget(NoScriptsPage);
    }
    if (isVisible())
        widenScriptList();
    finishHandler();
}

void TForm1::widenScriptList()
{
    // Whole names: the list is widened to its longest one. The names alone: the counts
    // under them come from the index at once or from the files a while later, and the
    // panes as the translator left them must not depend on which came first.
    const QFontMetrics metrics(FileList->font());
    int longest = 0;
    for (int row = 0; row < FileList->count(); ++row)
        longest = std::max(longest, metrics.horizontalAdvance(FileList->item(row)->text()));
    const int wanted = longest + ScriptListDelegate::Padding + 2 * FileList->frameWidth() +
                       FileList->verticalScrollBar()->sizeHint().width() + 4;
    const QList<int> panes = Splitter1->sizes();
    if (panes.size() == 2 && panes[0] < wanted)
        Splitter1->setSizes({wanted, std::max(panes[0] + panes[1] - wanted, 1)});
}

void TForm1::rememberWorkspace()
{
    if (session_->hasScriptFolder())
        rememberFolder(QString::fromLocal8Bit(session_->folder().root().c_str()));
    fillRecentFolders();
    // The translator's acceptances are kept in the workspace's own velmora.db.
    session_->keepAcceptancesIn(std::make_unique<ProjectAcceptances>(
        ProjectOptions{.folder = session_->folder(), .busyTimeoutMs = WindowBusyTimeoutMs}));
}

void TForm1::fillRecentFolders()
{
    RecentFolders->clear();
    for (const QString& folder : recentFolders()) {
        // A folder whose old/ is gone has nothing to open.
        if (!QDir(folder).exists(QString::fromLatin1(OldFolder.data(), qsizetype(OldFolder.size()))))
            continue;
        QAction* action = RecentFolders->addAction(QDir::toNativeSeparators(folder));
        connect(action, &QAction::triggered, this, [this, folder] { openFolder(folder); });
    }
    RecentFolders->setEnabled(!RecentFolders->isEmpty());
}

void TForm1::OpenFolderClick()
{
    const QString folder = port_->presenter().chooseFolder(QString::fromLocal8Bit(session_->folder().root().c_str()));
    if (!folder.isEmpty())
        openFolder(folder);
}

void TForm1::openFolder(const QString& folder)
{
    // The text typed in the pane belongs to the script shown: committed before it goes.
    if (!settlePane())
        return;
    const QByteArray path = folder.toLocal8Bit();
    port_->holdMessages(); // a Save before another folder loads the script again
    if (session_->openFolder(std::string(path.constData(), size_t(path.size())))) {
        if (ReplaceForm->isVisible())
            ReplaceForm->close();
        rememberWorkspace();
        showWorkspace();
    }
    finishHandler();
}

void TForm1::restoreSizes()
{
    velmora::restoreGeometry(*this, GeometryKey);
    restoreColumns(*List->horizontalHeader(), GridColumnsKey);
    if (const QVariant share = QSettings().value(OriginalShareKey); share.isValid())
        sharedColumns_->setShare(share.toDouble());
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (panesShown_)
        return;
    panesShown_ = true;
    // Laid out at the window's size, the splitters take the panes as they were kept rather
    // than in proportion to the size they were built with.
    restorePanes(*Splitter1, ScriptsAndPhrasesKey);
    restorePanes(*Splitter2, LogAndGridKey);
    widenScriptList();
}

void TForm1::keepSizes()
{
    keepGeometry(*this, GeometryKey);
    keepPanes(*Splitter1, ScriptsAndPhrasesKey);
    keepPanes(*Splitter2, LogAndGridKey);
    keepColumns(*List->horizontalHeader(), GridColumnsKey);
    QSettings().setValue(OriginalShareKey, sharedColumns_->share());
}

} // namespace velmora
