// The main window's part in the game's memory: the suggestions of the Edit Phrase
// dialog, Edit > Fill Identical Originals, and what the consistency filters keep. The
// memory is read in the background (memory_loader.h) and shown the script in the
// window as it stands, unsaved commits included; the core finds, the window shows.

#include <QComboBox>
#include <QStatusBar>
#include <QTableView>

#include "app/edit_phrase_form.h"
#include "app/main_form.h"
#include "app/phrase_editor.h"
#include "app/memory_loader.h"
#include "app/qt_window_port.h"
#include "app/suggestion_list.h"
#include "project/open_script_memory.h"
#include "project/phrase_fill.h"
#include "project/translation_consistency.h"
#include "session/editor_session.h"

namespace velmora {

namespace {

std::string plural(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// The log's line for a phrase the fill left: its original's translations, each with
// how often the game uses it.
std::string undecidedLine(const UndecidedPhrase& phrase)
{
    std::string line = "Not filled: phrase " + std::to_string(phrase.index) + ", its original translated in " +
                       std::to_string(phrase.translations.size()) + " ways:";
    for (size_t i = 0; i < phrase.translations.size(); ++i) {
        const TextUse& use = phrase.translations[i];
        line += std::string(i == 0 ? " \"" : ", \"") + use.text + "\" (" +
                plural(use.places.size(), "phrase", "phrases") + ")";
    }
    return line;
}

} // namespace

GameMemory* TForm1::memoryShowingScript()
{
    GameMemory* memory = memory_->memory();
    if (memory)
        showScript(*memory, session_->loadedScriptName(), workspace_, session_->original(), session_->folder());
    return memory;
}

void TForm1::showSuggestions(SuggestionList& list)
{
    const int index = session_->openPhraseIndex();
    if (index < 0)
        return;
    if (GameMemory* memory = memoryShowingScript())
        list.showSuggestions(suggestionsFor(*memory, workspace_, session_->original(), size_t(index)));
    else
        list.showReading();
}

void TForm1::memoryLoaded()
{
    const LoadedMemory& read = *memory_->read();
    QStringList unread;
    for (const FileError& problem : read.memoryProblems)
        unread.append(QString::fromStdString(problem.message()));
    if (!unread.isEmpty())
        StatusBar1->showMessage("Suggestions without " + unread.join("; "));
    if (Form2->isVisible())
        showSuggestions(*Form2->Suggestions);
    else if (EditorPane->phraseIndex() >= 0)
        showSuggestions(*EditorPane->Suggestions);
    // The consistency filters keep nothing until the memory is read.
    if (Filter->currentIndex() != 0)
        applyFind();
}

std::vector<size_t> TForm1::consistencyFiltered(bool inconsistent)
{
    GameMemory* memory = memoryShowingScript();
    if (!memory)
        return {};
    ScriptConsistency found = openScriptConsistency(*memory);
    return inconsistent ? std::move(found.inconsistent) : std::move(found.reused);
}

void TForm1::FillClick()
{
    if (!session_->original()) {
        StatusBar1->showMessage("Nothing to fill: the script shown has no original in orig/ to hold its phrases "
                                "against.");
        return;
    }
    GameMemory* memory = memoryShowingScript();
    if (!memory) {
        StatusBar1->showMessage("The game's translations are still being read: fill again in a moment.");
        return;
    }
    const FillPlan plan = planFill(*memory, workspace_, session_->original());
    const ChangeOutcome outcome = session_->fillPhrases(fillRequest(plan));
    size_t filled = 0;
    for (const PhraseChange& change : outcome.changes)
        filled += change.kind == ChangeKind::Fill;
    for (const CommitRefusal& refused : outcome.refusals)
        port_->appendLog("Not filled: phrase " + std::to_string(plan.edits[refused.edit].index) + ": " +
                         refused.reason);
    for (const UndecidedPhrase& phrase : plan.undecided)
        port_->appendLog(undecidedLine(phrase));
    // Held against the script as the fill left it.
    const size_t elsewhere = memoryShowingScript()->fillableElsewhere();
    std::string status = "Filled " + plural(filled, "phrase", "phrases");
    if (filled > 0)
        status += " (one step to undo)";
    const size_t left = plan.undecided.size() + outcome.refusals.size();
    if (left > 0)
        status += "; " + plural(left, "phrase", "phrases") + " not filled, as the log says";
    status += "; " + plural(elsewhere, "phrase", "phrases") + " of other scripts could take theirs (velmora fill).";
    StatusBar1->showMessage(QString::fromLocal8Bit(status.data(), qsizetype(status.size())));
    finishHandler();
}

} // namespace velmora
