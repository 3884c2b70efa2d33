/*
 * Runs the editor's actions on one workspace and reports through the window port. A script is
 * selected and loaded, its phrases are opened and committed or turned as a whole, and each
 * successful change becomes a step in the history. That history is also the record of unsaved
 * work: selecting, generating and closing first go through settleChanges(), which asks the user
 * while steps are done. Save and load both end by clearing it, so steps never reach across a file
 * boundary.
 */
#include "session/editor_session.h"

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "session/phrase_kind.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"
#include "write/game_copy.h"

namespace velmora {

bool traceModeRequested(const std::vector<std::string>& arguments)
{
    return !arguments.empty() && !arguments.front().empty();
}

EditorSession::EditorSession(Workspace& workspace, WindowPort& port)
    : ws_(workspace), port_(port),
      keeper_([&port](const std::string&, const std::string& line) { port.appendLog(line); })
{}

void EditorSession::start(const std::vector<std::string>& arguments)
{
    traceMode_ = traceModeRequested(arguments);
    folder_ = WorkspaceFolder::current();
    // The keeper built by the constructor knows no folder, so it is replaced once the folder is
    // known. The new log callback holds this session, which must therefore stay at its address.
    keeper_ = OriginalKeeper([this](const std::string&, const std::string& line) { port_.appendLog(line); }, folder_);
    scripts_ = listScripts(folder_.path(OldFolder));
}

EditorSession::Selection EditorSession::selectScript(int index, const std::function<void(int)>& putSelectionBack)
{
    // The negative test comes first, as -1 cast to size_t would become a huge index. Discarding
    // with no script selected also ends here.
    if (index < 0 || size_t(index) >= scripts_.size())
        return Selection::Ignored;
    const std::string path = std::string(OldFolder) + scripts_[size_t(index)];
    if (path == ws_.CurrentPath)
        return Selection::AlreadyLoaded;
    if (modified()) {
        if (putSelectionBack)
            putSelectionBack(loadedFileIndex_);
        // Only Kept stops the selection. After Dropped the entries still hold the changed texts,
        // and the load below replaces them.
        if (settleChanges(SwitchWithChanges) == Settled::Kept)
            return Selection::Refused;
    }
    loadedFileIndex_ = index;
    // The phrases loaded so far are never held against the last script's original.
    original_.reset();
    port_.setGauge(0);
    ws_.CurrentPath = path;
    ws_.Folder = folder_;
    const LoadResult load = LoadScript(ws_, port_, LoadOptions{.trace = traceMode_ ? Trace::File : Trace::None});
    // Called whatever the load's result, so that steps of the previous script can't be undone into
    // this workspace.
    loaded();
    return load.complete() ? Selection::Loaded : Selection::Failed;
}

std::string EditorSession::loadedScriptName() const
{
    return loadedFileIndex_ < 0 ? std::string() : scripts_[size_t(loadedFileIndex_)];
}

void EditorSession::loaded()
{
    history_.clear();
    settled_.clear();
    readAcceptances();
    keepOriginal();
}

bool EditorSession::discard()
{
    if (modified() && !port_.confirm(DiscardChanges))
        return false;
    // The changes go first: with changes still pending the selection would be refused.
    ws_.CurrentPath.clear();
    history_.clear();
    // The cleared path no longer equals this script's path, so the selection reads the file
    // instead of answering AlreadyLoaded; the cleared history spares the user a second question.
    selectScript(loadedFileIndex_);
    port_.showStatus("Discarded the changes; " + ws_.CurrentPath + " is loaded again from its file.");
    return true;
}

std::optional<std::vector<std::string>> EditorSession::openPhrase(int index)
{
    if (index < 0 || size_t(index) >= ws_.Entries.size()) {
        // Forgetting the earlier phrase makes a later commit refuse with "no phrase is open"
        // instead of writing to that phrase.
        editIndex_ = -1;
        return std::nullopt;
    }
    editIndex_ = index;
    // A phrase in the game's font codes opens in readable letters; OK turns the script.
    openedText_ = readableText(entryText(ws_.Entries[size_t(index)]), scriptLetters(ws_).phrases[size_t(index)]);
    // The opened text is kept as well as returned, because checkOpenPhrase() judges the typed
    // lines against it.
    return splitPhraseLines(openedText_);
}

PhraseCheck EditorSession::checkOpenPhrase(const std::vector<std::string>& lines) const
{
    if (editIndex_ < 0 || size_t(editIndex_) >= ws_.Entries.size()) {
        std::vector<size_t> lengths;
        for (const std::string& line : lines)
            lengths.push_back(line.size());
        return checkPhrase(lengths);
    }
    return checkLines(lines, openedText_, phraseKindOf(ws_, size_t(editIndex_)));
}

std::optional<CommitRefusal> EditorSession::commitPhrase(const std::vector<std::string>& lines)
{
    if (editIndex_ < 0 || size_t(editIndex_) >= ws_.Entries.size())
        return CommitRefusal{0, RuleBreak::NoSuchPhrase, "no phrase is open"};
    const size_t index = size_t(editIndex_);
    // Must be taken before the change: the history compares these tables with the workspace
    // afterwards to tell whether offsets moved.
    OffsetTables before = tablesOf(ws_);
    // The request holds a single edit, so the first refusal is the one to return.
    ChangeOutcome outcome = change({{{index, lines, EditText::Typed}}, ChangeKind::Dialog});
    if (outcome.refused())
        return std::move(outcome.refusals.front());
    // Even an unchanged text counts as a change: the entry was rebuilt.
    changed("the commit of phrase " + std::to_string(index), std::move(outcome.changes), std::move(before));
    settleOutdated(index);
    port_.showStatus("Phrase " + std::to_string(index) + " committed.");
    return std::nullopt;
}

bool EditorSession::switchCodePage()
{
    OffsetTables before = tablesOf(ws_);
    ChangeOutcome outcome = changeScript(ws_, ChangeRequest{{}, ChangeKind::Rus, ChangePolicy::AllOrNone, true});
    const size_t turned = outcome.turned;
    // Without a turned phrase no step is recorded, so the press leaves modified() as it was.
    if (turned == 0) {
        // Pressing again must never map Windows-1251 letters a second time; say why nothing moved.
        if (!ws_.Entries.empty()) {
            port_.appendLog(NothingToTurn);
            port_.showStatus(NothingToTurn);
        }
        return false;
    }
    changed("RUS", std::move(outcome.changes), std::move(before));
    port_.showStatus("RUS: " + std::to_string(turned) + (turned == 1 ? " phrase" : " phrases") +
                     " turned from the game's font codes into Windows-1251 letters.");
    return true;
}

SaveResult EditorSession::save()
{
    // Comes before the Save, while the file in old/ still holds what was loaded.
    keepOriginal();
    const SaveResult outcome =
        SaveScript(ws_, port_, SaveOptions{.target = {}, .trace = traceMode_ ? Trace::File : Trace::None});
    // A Save that wrote nothing keeps the changes, the buttons that can still save them
    // and the steps that can undo them. A Save that wrote loaded the script again.
    if (outcome == SaveOutcome::Saved) {
        // Collected before the history is cleared, which would leave nothing to hand to the
        // recorder.
        std::vector<PhraseChange> changes = history_.doneChanges();
        history_.clear();
        keepMarks();
        const std::string recorded = recordSave(std::move(changes));
        port_.showStatus("Saved " + ws_.CurrentPath + ", " + std::to_string(ws_.InputImage.size()) + " bytes" +
                         recorded);
    } else {
        port_.showStatus("Not saved: " + ws_.CurrentPath + " is as it was.");
    }
    return outcome;
}

std::optional<GenerateResult> EditorSession::generate()
{
    if (!ws_.Loaded()) {
        port_.showMessage(NothingToGenerate);
        return std::nullopt;
    }
    switch (settleChanges(GenerateWithChanges)) {
    case Settled::Kept:
        return std::nullopt;
    // settleChanges() has cleared the history by now, so discard() finds nothing modified and
    // loads the file without asking again.
    case Settled::Dropped:
        (void)discard(); // the copy is made of the script as its file holds it
        break;
    case Settled::Saved:
        break;
    }
    const std::string target = generatedPath(ws_.CurrentPath);
    SilentPort quiet;
    // The copy is first built in memory, through a port that shows nothing, so that it can be
    // compared with the file already at the target before anything is written.
    std::vector<uint8_t> copy = BuildGameCopy(ws_, quiet).image;
    // The user is asked only when the first test holds; a target that passes it is replaced
    // without a question.
    if (writtenCopies_.changedElsewhere(target, copy, folder_) &&
        !port_.confirm(target + " holds a copy this editor did not write there, and it differs from the one about "
                                "to be written. Replace it?")) {
        port_.showStatus("Not generated: " + target + " is as it was.");
        return std::nullopt;
    }
    const GenerateResult outcome = GenerateCopy(ws_, port_);
    if (outcome == GenerateOutcome::FileFailed) {
        port_.showStatus("Not generated: " + target + " could not be written.");
        return outcome;
    }
    // Reached for a copy with logged errors too, since that one was also written. Remembering its
    // bytes lets the next Generate recognise it as the editor's own.
    writtenCopies_.remember(target, std::move(copy));
    port_.showStatus(outcome == GenerateOutcome::Generated
                         ? "Wrote " + target
                         : "Wrote " + target + ", with the errors the log shows: check it before the game reads it.");
    return outcome;
}

bool EditorSession::mayLeavePhrase(bool textChanged)
{
    return !textChanged || port_.confirm(DropPhraseChanges);
}

bool EditorSession::mayClose()
{
    return settleChanges(CloseWithChanges) != Settled::Kept;
}

std::string EditorSession::recordSave(std::vector<PhraseChange> changes)
{
    if (!recorder_)
        return {};
    const RecordNote note =
        recorder_({folder_, scriptNameInOld(ws_.CurrentPath), std::move(changes), QDateTime::currentDateTimeUtc()});
    if (!note.historyLost.empty())
        port_.appendLog(note.historyLost);
    // Two Saves failing for the same reason report it once. A different reason is reported at
    // once, and a successful record empties recordTrouble_, so the old reason would be reported
    // again after it.
    if (note.notRecorded.empty() || note.notRecorded == recordTrouble_) {
        recordTrouble_ = note.notRecorded;
        return {};
    }
    recordTrouble_ = note.notRecorded;
    port_.appendLog(note.notRecorded);
    return "; " + note.notRecorded;
}

EditorSession::Settled EditorSession::settleChanges(std::string_view question)
{
    if (!modified())
        return Settled::Saved;
    switch (port_.askToSave(question)) {
    case SaveChoice::Save:
        // A Save that did not write counts as Kept, so the caller stops and the changes remain.
        return save() == SaveOutcome::Saved ? Settled::Saved : Settled::Kept;
    case SaveChoice::Discard:
        // Only the steps go, not the texts in the entries. A caller that goes on working with a
        // script must load it again, as selectScript() and generate() do.
        history_.clear();
        return Settled::Dropped;
    case SaveChoice::Cancel:
        break;
    }
    return Settled::Kept;
}

void EditorSession::changed(std::string description, std::vector<PhraseChange> changes, OffsetTables before)
{
    // Recorded before the window is told, so modified() and the undo description already include
    // this step when the port is called.
    history_.record(std::move(description), std::move(changes), std::move(before), ws_);
    port_.phraseListChanged();
}

ChangeOutcome EditorSession::change(const ChangeRequest& request)
{
    ChangeOutcome outcome = changeScript(ws_, request);
    if (outcome.turned > 0)
        port_.appendLog(TurnedBeforeCommit);
    return outcome;
}

std::optional<EditorSession::HistoryMove> EditorSession::undo()
{
    std::optional<EditHistory::Taken> taken = history_.undo(ws_);
    // Returns before the port is called, so the list is not announced as changed when no step was
    // taken.
    if (!taken)
        return std::nullopt;
    port_.phraseListChanged();
    return HistoryMove{"Undid " + taken->description, std::move(taken->phrases)};
}

std::optional<EditorSession::HistoryMove> EditorSession::redo()
{
    std::optional<EditHistory::Taken> taken = history_.redo(ws_);
    if (!taken)
        return std::nullopt;
    // As with undo, the workspace already holds the step's texts and tables when the port hears of
    // it.
    port_.phraseListChanged();
    return HistoryMove{"Redid " + taken->description, std::move(taken->phrases)};
}

} // namespace velmora
