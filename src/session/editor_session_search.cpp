// The editor session's find, filters and replace over the loaded script, and the
// log line beside each phrase.

#include "edit/code_page_switch.h"
#include "format/game_text.h"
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

std::vector<std::string> EditorSession::readableLog(std::vector<std::string> log) const
{
    // The log shows the script as read, which commits since have not changed: its
    // letters are those of the file's bytes, loaded again aside only when asked.
    Workspace asRead;
    SilentPort quiet;
    (void)LoadImage(asRead, quiet, ws_.InputImage);
    const std::vector<PhraseLetters> letters = scriptLetters(asRead).phrases;
    // A text line holds the phrase's bytes after plain ASCII words, which the font's
    // letters leave as they are.
    for (size_t i = 0; i < asRead.PhraseLogLines.size() && i < letters.size(); ++i) {
        const size_t line = asRead.PhraseLogLines[i];
        if (letters[i] == PhraseLetters::Font && line < log.size())
            log[line] = DecodeGameText(log[line]);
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
