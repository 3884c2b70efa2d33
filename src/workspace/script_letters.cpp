/*
 * Judges the letters of the whole phrase list together, from each entry's text and whether it is a
 * body phrase, then uses the verdicts to turn font-coded texts into readable ones.
 */
#include "workspace/script_letters.h"

#include "format/game_text.h"
#include "format/phrase_entry.h"

namespace velmora {

bool isMenuText(const Workspace& ws, size_t index)
{
    // An index past the end of PhraseKinds is no menu item, so entries without a kind are
    // accepted.
    return index < ws.PhraseKinds.size() && ws.PhraseKinds[index] == PhraseKind::MenuItem;
}

bool isBodyEntry(const Workspace& ws, size_t index)
{
    return index < ws.PhraseKinds.size() && isBodyPhrase(ws.PhraseKinds[index]);
}

ScriptLetters scriptLetters(const Workspace& ws)
{
    std::vector<PhraseBytes> phrases;
    phrases.reserve(ws.Entries.size());
    for (size_t i = 0; i < ws.Entries.size(); ++i)
        phrases.push_back({entryText(ws.Entries[i]), isBodyEntry(ws, i)});
    return classifyLetters(phrases);
}

LetterForm scriptLetterForm(const Workspace& ws)
{
    return scriptLetters(ws).form;
}

std::string readableText(std::string_view text, PhraseLetters letters)
{
    return letters == PhraseLetters::Font ? DecodeGameText(text) : std::string(text);
}

std::vector<std::string> readablePhrases(const Workspace& ws)
{
    // Taken once before the loop, since scriptLetters goes through every entry; letters[i] is the
    // verdict on Entries[i].
    const std::vector<PhraseLetters> letters = scriptLetters(ws).phrases;
    std::vector<std::string> texts;
    texts.reserve(ws.Entries.size());
    for (size_t i = 0; i < ws.Entries.size(); ++i)
        texts.push_back(readableText(entryText(ws.Entries[i]), letters[i]));
    return texts;
}

} // namespace velmora
