#include "edit/phrase_commit.h"

#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/script_layout.h"

namespace velmora {

std::string joinPhraseLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size() && i < MaxPhraseLines; ++i) {
        if (i > 0)
            text += LineSeparator;
        text += lines[i];
    }
    return text;
}

std::vector<std::string> splitPhraseLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == LineSeparator) {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

void CommitPhrase(Workspace& ws, const std::string& text)
{
    std::string& entry = ws.Entries[size_t(ws.EditIndex)];
    ws.EditedText = text;
    ws.EditDelta = int(text.size()) - int(entry.size() - EntryPrefixLength);
    entry = makeEntry(text, ws.NoCleanPending);

    for (size_t i = size_t(ws.EditIndex) + 1; i < ws.PhraseOffsets.size(); ++i)
        ws.PhraseOffsets[i] = uint16_t(ws.PhraseOffsets[i] + ws.EditDelta);

    if (ws.AddressTable.empty() || ws.EditDelta == 0)
        return;
    const uint16_t phrase = ws.PhraseOffsets[size_t(ws.EditIndex)];
    // The first header word is W(0): never an offset that moves.
    for (size_t j = 1; j < ws.AddressTable.size(); ++j) {
        const uint16_t word = ws.AddressTable[j];
        if (word == ListEnd || word <= phrase)
            continue;
        const int moved = int(word) + ws.EditDelta;
        if (moved < 0 || moved >= int(ListEnd))
            ws.OffsetOverflow = true;
        ws.AddressTable[j] = uint16_t(moved);
    }
}

} // namespace velmora
