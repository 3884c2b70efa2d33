/*
 * Joins and splits the lines of a phrase, and puts a new text in a phrase's place. CommitPhrase
 * keeps the script's positions in step: what lies behind the phrase moves by the change in length.
 */
#include "edit/phrase_commit.h"

#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/script_layout.h"

namespace velmora {

std::string joinPhraseLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += LineSeparator;
        text += lines[i];
    }
    return text;
}

// A separator at the end gives a last, empty line; an empty text gives no lines at all.
std::vector<std::string> splitPhraseLines(std::string_view text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    lines.emplace_back();
    for (char c : text) {
        if (c == LineSeparator)
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

int CommitPhrase(Workspace& ws, size_t index, std::string_view text)
{
    std::string& entry = ws.Entries[index];
    // Measured before the entry is replaced, as the old length is gone afterwards.
    const int delta = int(text.size()) - int(entryText(entry).size());
    entry = makeEntry(text, isNoCleanEntry(entry));

    for (size_t i = index + 1; i < ws.PhraseOffsets.size(); ++i)
        ws.PhraseOffsets[i] = uint16_t(ws.PhraseOffsets[i] + delta);

    if (ws.AddressTable.empty() || delta == 0 || index >= ws.PhraseOffsets.size())
        return delta;
    // The phrase's own start has not moved, so it still divides the words. With a start of 100 and
    // a text grown from 5 to 8, a word of 100 stays and 120 becomes 123.
    const uint16_t phrase = ws.PhraseOffsets[index];
    // The first header word is W(0): never an offset that moves.
    for (size_t j = 1; j < ws.AddressTable.size(); ++j) {
        const uint16_t word = ws.AddressTable[j];
        if (word == ListEnd || word <= phrase)
            continue;
        const int moved = int(word) + delta;
        // ListEnd itself is out of range too, since a moved word equal to it would read as the end
        // of a list. The word is stored all the same, cut to 16 bits; the flag is what tells.
        if (moved < 0 || moved >= int(ListEnd))
            ws.OffsetOverflow = true;
        ws.AddressTable[j] = uint16_t(moved);
    }
    return delta;
}

} // namespace velmora
