#pragma once

// The editor's main window: the scripts of old/ on the left, each with how far it is
// translated, under how far the whole game is; on the right the log pane, the phrase
// grid, the progress gauge and the buttons Save, Discard, Generate and "RUS"; under
// them a status bar that says what the last step did. Each handler hands its work to the session and then shows the
// state that results.

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/phrase_states.h"
#include "session/phrase_step.h"
#include "workspace/workspace.h"

class QFrame;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPoint;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTableWidget;
class QTimer;

namespace velmora {

class EditorSession;
class IndexRefresher;
class GameMemory;
class MemoryLoader;
class MessagePresenter;
class PhraseEditor;
class PhraseGridModel;
class QtWindowPort;
class SharedColumns;
class SuggestionList;
class TForm2;
class TReplaceForm;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `arguments`: the command line without the program's name.
    explicit TForm1(const std::vector<std::string>& arguments);
    ~TForm1() override;

    [[nodiscard]] Workspace& workspace() { return workspace_; }
    [[nodiscard]] EditorSession& session() { return *session_; }
    // Where message boxes and questions go; a test puts a recorder there.
    void setPresenter(std::unique_ptr<MessagePresenter> presenter);

    QMenuBar* MainMenu;
    QMenu* FileMenu;
    QAction* OpenFolder;
    QMenu* RecentFolders;
    QAction* UpdateFromGame; // File > Update From a Newer Game...
    QMenu* EditMenu;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* RevertAction;
    QAction* FindAction;
    QAction* GoToAction;
    QAction* ReplaceAction;
    QAction* FillAction; // Fill Identical Originals
    QMenu* ViewMenu;
    QAction* ReadableLog; // the log's text lines in readable letters
    QAction* PaneAction;  // the editor pane under the grid shown
    // The editor's two pages: the scripts of old/, or what to do where there is no old/.
    QStackedWidget* Pages;
    QWidget* NoScriptsPage;
    QLabel* NoScriptsText;
    QPushButton* OpenFolderButton;
    QLabel* GameLabel; // over the script list: "N of M phrases translated in K scripts"
    QListWidget* FileList;
    QFrame* Panel1;
    QPlainTextEdit* info;
    // Over the grid: find in originals and translations, a filter, and go to a phrase.
    QWidget* FindBar;
    QLineEdit* FindText;
    QCheckBox* YoAsYe;
    QComboBox* FindScope; // this script, or all scripts of the game
    QComboBox* Filter;
    QComboBox* FilterCheck; // "With problems": any, or one check
    QLabel* FindCount;
    QLineEdit* GoTo;
    // Under the find bar while the scope is all scripts: script, index and text of each
    // phrase found; choosing one selects its script and the phrase.
    QTableWidget* GameFinds;
    QTableView* List;
    QMenu* PhraseMenu; // the grid's context menu: accept a warning of the phrase
    QFrame* panel;
    QProgressBar* Gauge1;
    QPushButton* Button1; // Save
    QPushButton* Button2; // Discard
    QPushButton* Button3; // Generate
    QFrame* lpanel;
    QFrame* rpanel;
    QSplitter* Splitter1;
    QSplitter* Splitter2;
    QPushButton* btChgCPClick; // "RUS"
    // Under the grid: the phrase selected, to edit in place.
    QFrame* PanePanel;
    PhraseEditor* EditorPane;
    QStatusBar* StatusBar1;
    QLabel* Progress;   // "N of M translated" of the script in the window
    QLabel* GameStatus; // "Game: N of M translated"
    TForm2* Form2;
    TReplaceForm* ReplaceForm;

public slots:
    void FileListClick();
    void ListDblClick();
    void ListKeyPress(QChar key);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void btChgCPClickClick();
    void OpenFolderClick();
    // Makes `folder` the workspace, as File > Open Folder does once a folder is chosen.
    void openFolder(const QString& folder);
    void UpdateFromGameClick();
    // Brings the workspace up to the newer game's scripts in `game`, as File > Update
    // From a Newer Game does once a folder is chosen.
    void updateFromGame(const QString& game);
    void UndoClick();
    void RedoClick();
    void RevertClick();
    // The script list's counts brought up to date with old/ in the background: when the
    // window is shown, a folder opened, and the window active again after another
    // program may have changed the scripts.
    void refreshScriptCounts();
    void FillClick();
    // The editor pane shows the grid's current phrase, or says there is none.
    void showPanePhrase();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate(const std::vector<std::string>& arguments);
    void buildControls();
    void buildMenu();
    void buildEditMenu();
    void buildFindBar();
    void buildNoScriptsPage();
    void configureGrid();
    // The counters of the script list: the refresh of the index and the count from the files.
    void buildCounters();
    // The scripts of the workspace in the file list, or the page that says there are none.
    void showWorkspace();
    // The workspace among the folders opened last, when it holds scripts to open again.
    void rememberWorkspace();
    void fillRecentFolders();
    // The window's size and the grid's columns at once; the panes once it is shown.
    void restoreSizes();
    void keepSizes();
    // The script list as wide as its longest name.
    void widenScriptList();
    // Shows what the handler's work left: the pending log lines and entries, and the
    // buttons, the title and the counts that follow the unsaved changes.
    void finishHandler();
    void showPhrases();
    // The status bar adds what the dialog's typing replaced, or its warning of "#" and "@".
    void noteTypedReplacements();
    void showProgress();
    // The list's counts as velmora.db's index holds them, read at once; the loaded
    // script's count follows the window's changes instead.
    void showIndexedCounts();
    // Counts from its files one script of the list that the index could not count;
    // they are counted one at a time between the translator's input.
    void countNextScript();
    // A row's count, or that it cannot be counted (nothing).
    void showScriptCount(int row, const std::optional<TranslationProgress>& progress);
    // The whole game's progress: the sum of the list's counts.
    void showGameProgress();
    // Back in the grid on the phrase the dialog had open.
    void returnToPhrase(int row);
    // Opens the phrase the dialog's key asked for, once the dialog committed its own.
    void openNeighbour(PhraseStep step);
    // The status bar's word when no phrase lies `step` away from row `from`.
    void sayNoNeighbour(int from, PhraseStep step);
    // The rows the search and the filter leave, the others hidden; the counts stay the script's.
    void applyFind();
    // Selects the next (or previous) row the search left, from the current one.
    void findNext(bool backwards);
    void goToPhrase();
    // The search through every script of the game, from the index of velmora.db and the
    // script shown as it stands.
    void findInGame();
    void chooseGameFind(int row);
    // The grid's context menu, and its actions for the warnings of the phrase at `at`.
    void buildPhraseMenu();
    void showPhraseMenu(const QPoint& at);
    // Scrolls the log to the instruction that holds the phrase and marks it.
    void followLog(int row);
    // The log pane as the phrases stand now, in readable letters when asked: the lines
    // that differ from what it shows are written anew.
    void showLog();
    // The Edit menu's texts and enabled states after a step.
    void showHistory();
    // The game's memory read: the dialog's suggestions and the filters that need it.
    void memoryLoaded();
    // The memory with the script shown as it stands now; null while it is being read.
    GameMemory* memoryShowingScript();
    // What the game's translations suggest for the phrase open, in the dialog or the pane.
    void showSuggestions(SuggestionList& list);
    // The editor pane under the grid, and its keys.
    void buildPane();
    // The grid's current row moved from `previous`: the text typed in the pane for it is
    // committed first, and when the rule refuses it the row goes back there.
    void paneRowChanged(int current, int previous);
    // A text typed in the pane and not committed is committed: true when there was none
    // or the commit rule took it; otherwise the pane says why.
    bool settlePane();
    // The pane's Ctrl+Enter and its neighbour keys.
    void commitPane();
    void stepFromPane(PhraseStep step);
    // The phrases of the script shown in a consistency group of the filter's warning.
    [[nodiscard]] std::vector<size_t> consistencyFiltered(bool inconsistent);

    Workspace workspace_;
    std::unique_ptr<PhraseGridModel> phrases_;
    std::unique_ptr<QtWindowPort> port_;
    std::unique_ptr<EditorSession> session_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TReplaceForm> replaceForm_;
    MemoryLoader* memory_;              // a child, read by the tests as one
    bool puttingSelectionBack_ = false; // a refused selection is being undone
    bool puttingRowBack_ = false;       // the grid's row goes back to a phrase the pane could not commit
    bool panesShown_ = false;           // the kept panes were restored at the first show
    QTimer* scriptCounter_;
    QTimer* gameFinder_; // the search across the game waits for the typing to pause
    // The pane's suggestions wait for the selection to rest: the grid walked with the
    // arrow keys, or script after script selected, shows each phrase at once.
    QTimer* paneSuggester_;
    std::unique_ptr<IndexRefresher> indexRefresher_;
    // Each row's count as shown.
    struct ScriptCount {
        bool known = false;                          // counted, or found not countable
        std::optional<TranslationProgress> progress; // nothing for a script that cannot be counted
    };
    std::vector<ScriptCount> scriptCounts_;
    SharedColumns* sharedColumns_; // Original and Translation
    int nextScriptToCount_ = 0;
    // The phrases were shown anew since the log was.
    bool logBehind_ = false;
    // The log pane's lines as it shows them, where they are not the walkers' own, and the
    // log they belong to (counted by its clears): a commit rewrites its phrase's line.
    std::vector<std::string> logShown_;
    int logShownGeneration_ = -1;
};

} // namespace velmora
