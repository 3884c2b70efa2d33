/*
 * Answers, for a loaded file, whether its layout is regular enough for a save to give back the
 * same bytes, and whether entries read again match those expected. The layout tests work on the
 * file's bytes alone, while saveReproduces joins them with the loaded phrases. phraseShapes sorts
 * the entries into raw lines, menu items and body phrases; saveReproduces and sameEntries treat
 * body phrases differently from the others.
 */
#include "script_shape.h"

#include <algorithm>

#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/raw_text.h"
#include "format/script_layout.h"

namespace velmora::fuzz {

namespace {

// Menu items one after another, each its number byte, its text and 0x00, filling
// [begin, end) exactly.
bool wholeMenuItems(std::span<const uint8_t> file, uint32_t begin, uint32_t end)
{
    if (begin >= end)
        return false;
    uint32_t at = begin;
    while (at < end) {
        ++at; // the number byte, whatever its value
        while (at < end && file[at] != 0x00)
            ++at;
        // The text ran to the end without its 0x00. The bytes 01 41 fail here, while 01 41 00 02
        // 00 pass as two items, the second one empty.
        if (at == end)
            return false;
        ++at;
    }
    return true;
}

// Walks the lists by size, two bytes to a word, allowing neither gap nor overlap. With headerEnd
// at 10 and one list of three words, the list must start at 10 and menuInitPos must be 16.
bool listsFollowHeader(const ScriptLayout& layout)
{
    uint32_t at = layout.headerEnd;
    for (const MenuList& list : layout.menuLists) {
        if (list.offset != at)
            return false;
        at += 2 * list.wordCount;
    }
    return at == layout.menuInitPos;
}

// Accepts the letter in both forms, as 0xFF and as the byte EncodeGameChar makes of it.
bool isLetterYa(char c)
{
    return uint8_t(c) == 0xFF || uint8_t(c) == EncodeGameChar(0xFF);
}

} // namespace

// A weaker test than followsBuilderLayout: a script without a menu passes once it reads without
// damage, and the menu's items are not looked at.
bool menuListsInPlace(std::span<const uint8_t> file)
{
    if (!isCompiledScript(file))
        return false;
    const LayoutReading reading = readScriptLayout(file);
    return reading.check == HeaderCheck::Passed && !reading.damage &&
           (!reading.layout.hasMenu || listsFollowHeader(reading.layout));
}

bool followsBuilderLayout(std::span<const uint8_t> file)
{
    if (!isCompiledScript(file))
        return false;
    const LayoutReading reading = readScriptLayout(file);
    if (reading.check != HeaderCheck::Passed || reading.damage)
        return false;
    const ScriptLayout& layout = reading.layout;
    const uint16_t terminator = wordAt(file, 8);
    // The word at offset 8 ends at 10, so a smaller value would point back into the header.
    if (terminator < 10 || terminator % 2 != 0)
        return false;
    if (!layout.hasMenu)
        return layout.scriptStart == layout.headerEnd;
    // The order matters: the items are walked only after the lists are known to end exactly where
    // the items begin.
    return listsFollowHeader(layout) && wholeMenuItems(file, layout.menuInitPos, layout.menuTextEnd) &&
           layout.wordsBeforeBodyEnd == layout.scriptStart;
}

bool rawLinesFreeOfSeparator(std::span<const uint8_t> file)
{
    bool free = true;
    walkRawText(
        file,
        [&](uint32_t begin, uint32_t end) {
            // Once a line with a separator is found, free stays false and the remaining lines are
            // not searched.
            free = free &&
                   std::find(file.begin() + begin, file.begin() + end, uint8_t(LineSeparator)) == file.begin() + end;
        },
        [](uint32_t) {});
    return free;
}

// The result runs parallel to ws.Entries. The index is compared with the number of offsets before
// one is read, so an entry without an offset counts as Body.
std::vector<PhraseShape> phraseShapes(const Workspace& ws)
{
    std::vector<PhraseShape> kinds;
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        if (ws.IsRaw)
            kinds.push_back(PhraseShape::RawLine);
        else if (ws.HasMenu && i < ws.PhraseOffsets.size() && ws.PhraseOffsets[i] >= ws.MenuInitPos &&
                 ws.PhraseOffsets[i] < ws.MenuTextEnd)
            kinds.push_back(PhraseShape::Menu);
        else
            kinds.push_back(PhraseShape::Body);
    }
    return kinds;
}

bool saveReproduces(const Workspace& ws, bool loadedClean)
{
    const std::span<const uint8_t> file = ws.InputImage;
    if (ws.IsRaw)
        return rawLinesFreeOfSeparator(file);
    // Needed for compiled scripts only; a raw file has been answered above without regard to
    // loadedClean.
    if (!loadedClean || !followsBuilderLayout(file))
        return false;
    const std::vector<PhraseShape> kinds = phraseShapes(ws);
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        if (kinds[i] != PhraseShape::Body)
            continue;
        // One character stands for one byte, so the length of the entry's text is also its length
        // in the file.
        const auto begin = file.begin() + ws.PhraseOffsets[i];
        const auto end = begin + long(entryText(ws.Entries[i]).size());
        // In the entry a line break stands as the separator too, so a separator byte of the file's
        // own can no longer be told from a break.
        if (std::find(begin, end, uint8_t(LineSeparator)) != end)
            return false;
    }
    return true;
}

// An empty text gives no lines, but a trailing break gives an empty last one: "a\n" yields "a" and
// "".
std::vector<std::string> dialogLines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        if (end == text.size())
            return lines;
        begin = end + 1;
    }
}

// Entries must be equal except for one allowance: in a body phrase the first character after the
// prefix may be the one form of the letter in one list and the other form in the other. kinds
// needs an element for each entry, as it is read wherever two differ.
bool sameEntries(const std::vector<std::string>& reloaded, const std::vector<std::string>& expected,
                 const std::vector<PhraseShape>& kinds)
{
    if (reloaded.size() != expected.size())
        return false;
    for (size_t i = 0; i < reloaded.size(); ++i) {
        const std::string& a = reloaded[i];
        const std::string& b = expected[i];
        if (a == b)
            continue;
        const size_t first = EntryPrefixLength;
        // The sizes are compared before any character is read, so the check on a covers b[first]
        // as well.
        const bool sameBut1st = kinds[i] == PhraseShape::Body && a.size() == b.size() && a.size() > first &&
                                a.compare(0, first, b, 0, first) == 0 && isLetterYa(a[first]) && isLetterYa(b[first]) &&
                                a.compare(first + 1, std::string::npos, b, first + 1) == 0;
        if (!sameBut1st)
            return false;
    }
    return true;
}

} // namespace velmora::fuzz
