#pragma once

// The editor's rules, apart from any window: which script is loaded, the one flag of
// unsaved changes (it is what enables Save and Discard), the refusals, and what each
// button and each selection does. A window's handler calls one of these and then shows
// the state that results.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "format/letter_form.h"
#include "session/check_acceptances.h"
#include "session/script_change.h"
#include "session/edit_history.h"
#include "session/original_cache.h"
#include "session/original_keeper.h"
#include "session/phrase_rows.h"
#include "session/phrase_filters.h"
#include "session/phrase_kind.h"
#include "session/phrase_findings.h"
#include "session/phrase_replace.h"
#include "session/phrase_search.h"
#include "session/phrase_states.h"
#include "session/phrase_step.h"
#include "session/saved_changes.h"
#include "session/script_original.h"
#include "session/written_copies.h"
#include "workspace/window_port.h"
#include "workspace/workspace.h"
#include "write/generate_copy.h"
#include "write/save_script.h"

namespace velmora {

// The questions on unsaved changes, answered with Save, Discard or Cancel.
inline constexpr std::string_view SwitchWithChanges =
    "The phrases hold changes that are not saved. Save them before another script is loaded?";
inline constexpr std::string_view GenerateWithChanges =
    "The phrases hold changes that are not saved, and Generate writes the script as its file holds it. "
    "Save them first?";
inline constexpr std::string_view CloseWithChanges =
    "The phrases hold changes that are not saved. Save them before the editor closes?";
inline constexpr std::string_view OpenWithChanges =
    "The phrases hold changes that are not saved. Save them before another folder is opened?";
inline constexpr std::string_view NothingToGenerate = "No script is loaded: select a script in the list first.";
inline constexpr std::string_view DiscardChanges =
    "Drop the changes that are not saved and load the script again from its file?";
inline constexpr std::string_view DropPhraseChanges = "Drop the changes to this phrase?";

// Trace mode: the program was started with a first argument that is not empty.
[[nodiscard]] bool traceModeRequested(const std::vector<std::string>& arguments);

class EditorSession {
public:
    EditorSession(Workspace& workspace, WindowPort& port);

    // The program's start: trace mode from the arguments (the program's name left
    // out), the working directory as the workspace, and its scripts of old/, listed once.
    void start(const std::vector<std::string>& arguments);

    // The workspace whose old/, new/ and orig/ every step works on.
    [[nodiscard]] const WorkspaceFolder& folder() const { return folder_; }

    [[nodiscard]] const std::vector<std::string>& scripts() const { return scripts_; }
    // Trace mode: each load and Save writes its trace file.
    [[nodiscard]] bool traceMode() const { return traceMode_; }

    // Makes `folder` the workspace, whose old/, new/ and orig/ every step works on: its
    // scripts listed, none loaded. Unsaved changes are saved or dropped first, as the
    // user answers. False when the folder cannot be entered, or the user keeps the
    // changes or their Save writes nothing.
    bool openFolder(const std::string& folder);
    // The workspace has an old/ folder to list.
    [[nodiscard]] bool hasScriptFolder() const;
    // Save and Discard are enabled exactly while this holds: some change is done and not
    // undone since the script was loaded or saved.
    [[nodiscard]] bool modified() const { return history_.canUndo(); }
    // The position in the script list of the script last selected for loading; -1 before.
    [[nodiscard]] int loadedFileIndex() const { return loadedFileIndex_; }
    // Its name in old/; empty before.
    [[nodiscard]] std::string loadedScriptName() const;

    enum class Selection {
        Ignored,       // nothing selected
        AlreadyLoaded, // the loaded script again: not read again
        Refused,       // unsaved changes kept: the selection goes back to the loaded script
        Loaded,        // read and loaded
        Failed,        // not loaded whole: unreadable, refused or stopped at an error, which was shown
    };
    // A selection in the script list. Unsaved changes are saved or dropped first, as the
    // user answers; `putSelectionBack` receives the loaded script's index before the
    // question is asked, and the selection is refused when the user keeps the changes
    // or their Save writes nothing.
    Selection selectScript(int index, const std::function<void(int)>& putSelectionBack = {});

    // Drops every unsaved change by loading the script again from its file, once the
    // user agrees to lose them; false when the user keeps them.
    bool discard();

    // Opens the entry at `index` for editing: its text split into the dialog's lines.
    // Nothing, and no phrase open, when no entry is there.
    [[nodiscard]] std::optional<std::vector<std::string>> openPhrase(int index);
    // The entry open in the dialog; -1 while none.
    [[nodiscard]] int openPhraseIndex() const { return editIndex_; }
    // The lines rule's verdict on `lines` for the phrase open in the dialog, as OK would
    // meet it; the limits alone when no phrase is open.
    [[nodiscard]] PhraseCheck checkOpenPhrase(const std::vector<std::string>& lines) const;
    // The original of the phrase open in the dialog in readable letters (as RUS turns
    // it), split into the dialog's lines; nothing when no original can be held against
    // the script or no phrase is open.
    [[nodiscard]] std::optional<std::vector<std::string>> openPhraseOriginal() const;
    // The kind the load found for the phrase open in the dialog; nothing while none is open.
    [[nodiscard]] std::optional<PhraseKind> openPhraseKind() const;
    // Leaving the dialog without OK: true when its text is unchanged or the user agrees
    // to drop the changes.
    [[nodiscard]] bool mayLeavePhrase(bool textChanged);
    // The entry `step` leads to from the entry at `from`: the one below or above it, or
    // the first below it with letters that is not translated; nothing past either end.
    [[nodiscard]] std::optional<int> neighbourPhrase(int from, PhraseStep step) const;

    // OK of the dialog, through the commit rule: the refusal, changing nothing, for
    // lines the rule does not take or when no phrase is open.
    std::optional<CommitRefusal> commitPhrase(const std::vector<std::string>& lines);

    // "RUS": false, changing nothing, when no phrase is left in font codes (a log line
    // says so unless the list is empty).
    bool switchCodePage();

    // A Save that wrote hands every change done since the load or the last Save to the
    // recorder, stamped with its time. A record that could not be made is said once in
    // the log and the status bar, until a record is made again; the work goes on.
    SaveResult save();
    void recordSavesWith(SaveRecorder recorder) { recorder_ = std::move(recorder); }
    // Unsaved changes are saved first, or dropped by loading the script again from its
    // file, as the user answers. Nothing when refused: the changes kept, a Save that
    // wrote nothing, no script loaded, or a copy in new/ that someone else changed,
    // which the user chose to keep.
    std::optional<GenerateResult> generate();

    // Closing the editor: true when nothing would be lost, or the user saved the changes
    // or chose to drop them.
    [[nodiscard]] bool mayClose();

    // Each phrase held against the loaded script's original in orig/.
    [[nodiscard]] std::vector<PhraseState> phraseStates() const;
    // What the phrase grid shows of each phrase.
    [[nodiscard]] std::vector<PhraseRow> phraseRows() const;
    // How far the loaded script is translated, its unsaved changes included.
    [[nodiscard]] TranslationProgress progress() const;
    // Gives the entry at `index` its original back, through the commit rule; the
    // refusal, changing nothing, when the rule does not take it or there is no original.
    std::optional<CommitRefusal> revertPhrase(int index);

    // The line of the log pane (counted from 0) that shows the instruction holding entry
    // `index`, for the window to scroll to and mark; nothing when there is no such entry.
    [[nodiscard]] std::optional<size_t> logLineOf(int index) const;
    // The log pane's lines as the phrases stand now: the line of each phrase a step changed
    // since the load shows its text now; when `readable`, each text in the game's font
    // codes is in readable letters, as RUS turns it.
    [[nodiscard]] std::vector<std::string> currentLog(std::vector<std::string> log, bool readable) const;

    // The loaded script's original from orig/; null when there is none to hold it against.
    [[nodiscard]] const ScriptOriginal* original() const { return original_.get(); }

    // Find and the filters, each the phrases' indices in list order: the search looks
    // through each phrase's original and translation in readable letters; the phrases
    // the grid marks, or with `check` those that fail it, not accepted.
    [[nodiscard]] std::vector<size_t> findPhrases(std::string_view query, SearchOptions options = {}) const;
    [[nodiscard]] std::vector<size_t> untranslatedPhrases() const;
    [[nodiscard]] std::vector<size_t> problemPhrases(std::string_view check = {}) const;

    // The checks of phrase_checks.h on `lines` typed for the phrase open in the dialog,
    // as its text once OK commits them; none when no phrase is open.
    [[nodiscard]] std::vector<CheckFinding> checkTypedPhrase(const std::vector<std::string>& lines) const;
    // Accepts the failing warning `check` of entry `index` for its text as it is now,
    // and says so in the status bar (or why not).
    AcceptOutcome acceptWarning(int index, std::string_view check);
    // Where the acceptances are kept: the window gives the workspace's velmora.db;
    // until then, and in the tests, they are held in memory.
    void keepAcceptancesIn(std::unique_ptr<CheckAcceptances> acceptances);

    // Replace: the preview's changes, then those the commit rule takes, as one step of
    // the history; a log line when the script was turned from font codes first.
    [[nodiscard]] std::vector<ReplaceChange> previewReplace(std::string_view find, std::string_view with,
                                                            SearchOptions options = {}) const;
    ReplaceOutcome replace(const std::vector<ReplaceChange>& changes);
    // What replace() would make of the changes, changing nothing: the preview's verdicts.
    [[nodiscard]] ReplaceOutcome tryReplace(const std::vector<ReplaceChange>& changes) const;

    // Fill Identical Originals in the loaded script: the change a fill plan asks for
    // (fillRequest in project/phrase_fill.h), each edit on its own, as one step of the
    // history. What changed and what the commit rule refused.
    ChangeOutcome fillPhrases(const ChangeRequest& fill);

    // Undo and redo of the commits, reverts, RUS and replaces since the script was
    // loaded or saved. Undoing every step leaves no unsaved change.
    [[nodiscard]] bool canUndo() const { return history_.canUndo(); }
    [[nodiscard]] bool canRedo() const { return history_.canRedo(); }
    // "the commit of phrase 12", for a menu's "Undo ..."; empty when there is none.
    [[nodiscard]] std::string undoDescription() const { return history_.undoDescription(); }
    [[nodiscard]] std::string redoDescription() const { return history_.redoDescription(); }

    struct HistoryMove {
        std::string status;          // "Undid the commit of phrase 12", for the status line
        std::vector<size_t> phrases; // the entries whose texts changed, in list order
    };
    // Nothing, changing nothing, when there is no step to take.
    std::optional<HistoryMove> undo();
    std::optional<HistoryMove> redo();

private:
    // A script was loaded (or its load failed): no step before it can be undone.
    void loaded();
    // The loaded script's acceptances, read from where they are kept.
    void readAcceptances();
    // One step of the history: what a change reported, from the tables `before` to the
    // workspace as it is now.
    void changed(std::string description, std::vector<PhraseChange> changes, OffsetTables before);
    // The one change, as the editor makes it: a log line when it turned the script.
    ChangeOutcome change(const ChangeRequest& request);
    // The changes a Save just wrote, handed to the recorder; what to add to the Save's
    // status line.
    std::string recordSave(std::vector<PhraseChange> changes);

    // The loaded script as read, kept in orig/ when it is the game's, and its original read.
    void keepOriginal();
    // OK on an outdated phrase: the translator has looked at it, so it is translated.
    void settleOutdated(size_t index);
    // The marks the Save settled or that no longer hold go from orig/previous/.
    void keepMarks();

    // What became of the unsaved changes before a step that would lose them.
    enum class Settled {
        Saved,   // none were there, or the Save wrote them
        Dropped, // the user chose to lose them: no step can undo them, the texts still hold them
        Kept,    // Cancel, or a Save that wrote nothing: the step must not go on
    };
    // Asks `question` when there are unsaved changes, and saves or drops them as answered.
    Settled settleChanges(std::string_view question);

    Workspace& ws_;
    WindowPort& port_;
    WorkspaceFolder folder_;
    std::vector<std::string> scripts_;
    EditHistory history_;
    bool traceMode_ = false; // the load and the Save write their trace files
    int loadedFileIndex_ = -1;
    int editIndex_ = -1;     // the entry the Edit Phrase dialog holds
    std::string openedText_; // its text as the dialog opened it, in readable letters
    OriginalKeeper keeper_;
    OriginalCache originals_;
    std::shared_ptr<const ScriptOriginal> original_;
    // Outdated phrases the translator confirmed with OK since the load: the original
    // holds no mark for them, and the next Save takes their marks out of orig/previous/.
    std::set<size_t> settled_;
    WrittenCopies writtenCopies_;
    std::unique_ptr<CheckAcceptances> acceptances_ = std::make_unique<MemoryAcceptances>();
    AcceptedChecks accepted_; // those of the loaded script, read once per load and acceptance
    SaveRecorder recorder_;
    std::string recordTrouble_; // the reason last said why a Save's changes were not recorded
};

} // namespace velmora
