// The editor session's find, filters and replace over the loaded script, and the
// log line beside each phrase.

#include <algorithm>

#include "edit/code_page_switch.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"
#include "session/editor_session.h"

namespace velmora {

std::optional<size_t> EditorSession::logLineOf(int index) const
{
    if (index < 0 || size_t(index) >= ws_.PhraseLogLines.size())
        return std::nullopt;
    return ws_.PhraseLogLines[size_t(index)];
}

std::vector<std::string> EditorSession::currentLog(std::vector<std::string> log, bool readable) const
{
    // The log was written as the script was read: its phrases' texts then are those of
    // the file's bytes, loaded again aside only when asked.
    Workspace asRead;
    SilentPort quiet;
    (void)LoadImage(asRead, quiet, ws_.InputImage);
    const std::vector<PhraseLetters> letters = scriptLetters(asRead).phrases;
    const std::vector<PhraseLetters> lettersNow = scriptLetters(ws_).phrases;
    const size_t phrases = std::min(
        {ws_.PhraseLogLines.size(), asRead.Entries.size(), ws_.Entries.size(), letters.size(), lettersNow.size()});
    for (size_t i = 0; i < phrases; ++i) {
        const size_t line = ws_.PhraseLogLines[i];
        if (line >= log.size())
            continue;
        // A phrase's line ends with its text.
        std::string& shown = log[line];
        const std::string_view before = entryText(asRead.Entries[i]);
        const std::string_view now = entryText(ws_.Entries[i]);
        const bool changed = now != before && shown.ends_with(before);
        if (changed)
            shown.replace(shown.size() - before.size(), before.size(), now);
        // The words before the text are plain ASCII, which the font's letters leave as they are.
        if (readable && (changed ? lettersNow[i] : letters[i]) == PhraseLetters::Font)
            shown = DecodeGameText(shown);
    }
    return log;
}

TranslationProgress EditorSession::progress() const
{
    return translationProgress(ws_, original());
}

std::vector<size_t> EditorSession::findPhrases(std::string_view query, SearchOptions options) const
{
    return velmora::findPhrases(ws_, original(), query, options);
}

std::vector<size_t> EditorSession::untranslatedPhrases() const
{
    return velmora::untranslatedPhrases(ws_, original());
}

std::vector<ReplaceChange> EditorSession::previewReplace(std::string_view find, std::string_view with,
                                                         SearchOptions options) const
{
    return velmora::previewReplace(ws_, find, with, options);
}

ReplaceOutcome EditorSession::tryReplace(const std::vector<ReplaceChange>& changes) const
{
    Workspace trial = ws_;
    return applyReplace(trial, changes);
}

ReplaceOutcome EditorSession::replace(const std::vector<ReplaceChange>& changes)
{
    OffsetTables before = tablesOf(ws_);
    ReplaceOutcome outcome = applyReplace(ws_, changes);
    if (outcome.replaced.empty())
        return outcome;
    if (outcome.turned)
        port_.appendLog(TurnedBeforeCommit);
    const size_t count = outcome.replaced.size();
    changed("the replace in " + std::to_string(count) + (count == 1 ? " phrase" : " phrases"), outcome.changes,
            std::move(before));
    return outcome;
}

} // namespace velmora
