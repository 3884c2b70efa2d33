/*
 * Follows the offsets in a compiled script's header to find its header, menu and body, checking
 * that the words it reads lie inside the file. One reader object serves one file: its checks
 * record the first damage and return false or nothing, and the reading stops there with the layout
 * only partly filled. The order of steps matters, since later ones start from offsets that earlier
 * ones have read.
 */
#include "format/script_layout.h"

#include <cstring>
#include <string>

#include "format/hex_text.h"

namespace velmora {

namespace {

// One reading of a script's layout; the first damage found ends it.
class LayoutReader {
public:
    explicit LayoutReader(Bytes file) : file_(file) {}

    // W(x), or nullopt (and damage) when the word is not wholly inside the file.
    std::optional<uint16_t> word(uint32_t offset, const std::string& role)
    {
        if (!wordFits(file_, offset)) {
            damage("the " + role + " at " + hex4(offset) + " lies outside the file", offset);
            return std::nullopt;
        }
        return wordAt(file_, offset);
    }

    bool inside(uint32_t offset, const std::string& role)
    {
        if (offset < file_.size())
            return true;
        damage(role + " " + hex4(offset) + " points outside the file", offset);
        return false;
    }

    void damage(std::string what, uint32_t offset)
    {
        if (!reading_.damage)
            reading_.damage = Damage{offset, std::move(what)};
    }

    // The search for the closing zero starts one byte after the item's offset, so a 0x00 in the
    // item's first byte does not count as the end of its text.
    bool checkMenuItem(uint32_t item)
    {
        if (!inside(item, "menu item offset"))
            return false;
        if (item + 1 < file_.size() && std::memchr(file_.data() + item + 1, 0, file_.size() - item - 1))
            return true;
        damage("menu item at " + hex4(item) + " has no 0x00 before the end of the file", item);
        return false;
    }

    // The words 0x0040, 0x0050 and 0xFFFF give a wordCount of 3, the closing word included. The
    // offset is 32 bits wide and does not wrap here, so a list without a closing word ends in
    // damage at the end of the file, if not at a bad item before it.
    std::optional<MenuList> readMenuList(uint32_t offset)
    {
        MenuList list{offset, 0};
        uint32_t at = offset;
        while (true) {
            auto item = word(at, "menu list word");
            if (!item)
                return std::nullopt;
            // The first word is an item offset whatever it reads.
            if (*item == ListEnd && list.wordCount > 0)
                break;
            if (!checkMenuItem(*item))
                return std::nullopt;
            ++list.wordCount;
            at += 2;
        }
        ++list.wordCount;
        return list;
    }

    LayoutReading read()
    {
        ScriptLayout& layout = reading_.layout;
        auto terminatorAt = word(8, "header word W(8)");
        auto terminator = terminatorAt ? word(*terminatorAt, "terminating zero word") : std::nullopt;
        if (!terminator) {
            reading_.check = HeaderCheck::Damaged;
            return reading_;
        }
        // A readable word that is not zero sets only the check; no damage is recorded, unlike
        // above, where word() has noted it.
        if (*terminator != 0) {
            reading_.check = HeaderCheck::Failed;
            return reading_;
        }
        layout.headerEnd = wordRunEnd(0, *terminatorAt + 2);
        // An odd W(8) carries the run past the zero word: 13 gives a limit of 15 and an end of 16,
        // so the last word needs its own check.
        if (!word(layout.headerEnd - 2, "header word"))
            return reading_;

        auto startWord = word(2, "header word W(2)");
        if (!startWord)
            return reading_;
        auto scriptStart = word(*startWord, "script start word");
        if (!scriptStart)
            return reading_;
        layout.scriptStart = *scriptStart;

        auto table = word(4, "header word W(4)");
        if (!table)
            return reading_;
        auto firstEntry = word(*table, "first menu pointer");
        if (!firstEntry)
            return reading_;
        layout.menuTable = *table;
        layout.hasMenu = hasMenu(*firstEntry, *scriptStart);
        // Without a menu, W(6) and W(10) are not read, so bad values there are not reported.
        if (!layout.hasMenu) {
            layout.bodyStart = layout.headerEnd;
            return reading_;
        }

        auto tableEnd = word(6, "header word W(6)");
        auto textEnd = word(10, "header word W(10)");
        if (!tableEnd || !textEnd)
            return reading_;
        layout.menuTableEnd = *tableEnd;
        layout.menuTextEnd = *textEnd;
        if (layout.menuTextEnd > file_.size()) {
            damage("menu text end " + hex4(layout.menuTextEnd) + " points outside the file", 10);
            return reading_;
        }

        // Lists stand one after another, so together they hold fewer words than the file.
        // A pointer table that wraps past 0xFFFF, or many entries naming one long list,
        // would otherwise make the walk collect words without end.
        uint32_t listWords = 0;
        uint16_t entry = *table;
        do {
            auto listOffset = word(entry, "menu pointer");
            if (!listOffset)
                return reading_;
            auto list = readMenuList(*listOffset);
            if (!list)
                return reading_;
            listWords += list->wordCount;
            // In a file of 100 bytes, two entries naming one list of 30 words add up to 60, above
            // the limit of 50.
            if (listWords > file_.size() / 2) {
                damage("the menu lists from " + hex4(*table) + " hold more words than the file", *table);
                return reading_;
            }
            layout.menuLists.push_back(*list);
            entry = uint16_t(entry + 2);
        } while (entry < layout.menuTableEnd);

        // The loop above runs at least once, so front() exists even when W(6) is not above W(4).
        auto initPos = word(layout.menuLists.front().offset, "first menu item offset");
        if (!initPos || !inside(*initPos, "menu init"))
            return reading_;
        layout.menuInitPos = *initPos;

        // A text end of 100 and a script start of 105 give an end of 106. Checking the last word
        // covers the earlier ones, which lie lower in the file.
        layout.wordsBeforeBodyEnd = wordRunEnd(layout.menuTextEnd, layout.scriptStart);
        if (!word(layout.wordsBeforeBodyEnd - 2, "word before the body"))
            return reading_;
        layout.bodyStart = layout.wordsBeforeBodyEnd;
        return reading_;
    }

private:
    Bytes file_;
    LayoutReading reading_;
};

} // namespace

bool hasMenu(uint16_t firstMenuEntry, uint16_t scriptStart)
{
    return firstMenuEntry != 0x0000 && firstMenuEntry != ListEnd && firstMenuEntry != scriptStart;
}

uint32_t wordRunEnd(uint32_t begin, uint32_t limit)
{
    uint32_t end = begin + 2;
    while (end < limit)
        end += 2;
    return end;
}

LayoutReading readScriptLayout(Bytes file)
{
    return LayoutReader(file).read();
}

} // namespace velmora
