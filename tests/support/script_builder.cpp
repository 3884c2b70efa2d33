/*
 * Collects a menu and a body in pieces and lays them out as one script image. Body calls append to
 * body_ at once, with addresses left as zero words and noted in fixups_, while labels_ keeps
 * positions counted from the start of the body. Only build turns these into file offsets, because
 * the size of the menu, which may be set at any time before, moves the body. Offsets are 16-bit
 * words, so an image has to stay below 64 KiB.
 */
#include "support/script_builder.h"

#include <stdexcept>

#include "format/game_text.h"
#include "format/windows1251.h"

namespace velmora::testing {

namespace {

// Low byte first: 0x1234 is stored as 34 12.
void putWord(std::vector<uint8_t>& out, uint16_t word)
{
    out.push_back(uint8_t(word & 0xFF));
    out.push_back(uint8_t(word >> 8));
}

void setWord(std::vector<uint8_t>& out, size_t at, uint16_t word)
{
    out[at] = uint8_t(word & 0xFF);
    out[at + 1] = uint8_t(word >> 8);
}

} // namespace

ScriptBuilder& ScriptBuilder::firstWord(uint16_t word)
{
    firstWord_ = word;
    return *this;
}

ScriptBuilder& ScriptBuilder::menu(MenuLists lists)
{
    menu_ = std::move(lists);
    return *this;
}

ScriptBuilder& ScriptBuilder::bytes(std::initializer_list<uint8_t> bytes)
{
    body_.insert(body_.end(), bytes);
    return *this;
}

ScriptBuilder& ScriptBuilder::text(std::string_view bytes)
{
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

// The text must hold no 0x00 of its own, which would end the name early.
ScriptBuilder& ScriptBuilder::name(std::string_view text)
{
    body_.insert(body_.end(), text.begin(), text.end());
    body_.push_back(0x00);
    return *this;
}

// The label may be placed later, even after this call, as its offset is looked up only in build.
ScriptBuilder& ScriptBuilder::address(const std::string& label)
{
    fixups_.push_back({body_.size(), label});
    putWord(body_, 0);
    return *this;
}

ScriptBuilder& ScriptBuilder::addressList(const std::vector<std::string>& labels)
{
    for (const std::string& label : labels)
        address(label);
    putWord(body_, 0xFFFF);
    return *this;
}

// Marks the place where the next body byte will go; a label given twice keeps the later place.
ScriptBuilder& ScriptBuilder::label(const std::string& label)
{
    labels_[label] = body_.size();
    return *this;
}

// Computes the size of everything before the body from menu_ alone, so it must agree with what
// build writes. Without a menu it is 16. For the lists Go, Stay and Back, with two items and one,
// the header ends at 18, the lists at 28 and the texts at 44, so the body starts at 46.
uint16_t ScriptBuilder::bodyStart() const
{
    const size_t lists = menu_.size();
    const size_t headerEnd = 14 + 2 * (menu_.empty() ? 1 : lists);
    if (menu_.empty())
        return uint16_t(headerEnd);
    size_t at = headerEnd;
    // One word for each item and one for the closing 0xFFFF, which an empty list has too.
    for (const auto& list : menu_)
        at += 2 * (list.size() + 1);
    for (const auto& list : menu_) {
        // The two extra bytes are the item's number and its terminating zero.
        for (const MenuItem& item : list)
            at += item.text.size() + 2;
    }
    return uint16_t(at + 2); // the word that holds the script start
}

// The answer holds for the menu as it is now: a later call to menu moves it. An unknown label
// throws, which also makes build fail on an address whose label was never placed.
uint16_t ScriptBuilder::offsetOf(const std::string& label) const
{
    const auto found = labels_.find(label);
    if (found == labels_.end())
        throw std::invalid_argument("no label " + label);
    return uint16_t(bodyStart() + found->second);
}

std::vector<uint8_t> ScriptBuilder::build() const
{
    std::vector<uint8_t> out;
    const uint16_t start = bodyStart();
    if (menu_.empty()) {
        // W(2) and W(4) both point at the word that holds the script start, so the
        // first menu pointer equals the script start: no menu.
        for (uint16_t word : {firstWord_, uint16_t(12), uint16_t(12), uint16_t(14), uint16_t(14), start, start})
            putWord(out, word);
        putWord(out, 0x0000);
    } else {
        const uint16_t table = 12;
        const uint16_t tableEnd = uint16_t(table + 2 * menu_.size());
        size_t listsSize = 0;
        for (const auto& list : menu_)
            listsSize += 2 * (list.size() + 1);
        // The position of the word that holds the script start, directly after the last menu text.
        const uint16_t textEnd = uint16_t(start - 2);
        for (uint16_t word : {firstWord_, textEnd, table, tableEnd, tableEnd, textEnd})
            putWord(out, word);
        // The lists begin past the table's terminating zero word. With two lists the table ends at
        // 16 and the first list is at 18; if that has two items, the second is at 24.
        uint16_t listAt = uint16_t(tableEnd + 2);
        for (const auto& list : menu_) {
            putWord(out, listAt);
            listAt = uint16_t(listAt + 2 * (list.size() + 1));
        }
        putWord(out, 0x0000);
        // Points at an item's number byte, not its text. After Go at 28 comes Stay at 32: one
        // number byte, two letters and a zero.
        uint16_t itemAt = uint16_t(tableEnd + 2 + listsSize);
        for (const auto& list : menu_) {
            for (const MenuItem& item : list) {
                putWord(out, itemAt);
                itemAt = uint16_t(itemAt + item.text.size() + 2);
            }
            putWord(out, 0xFFFF);
        }
        for (const auto& list : menu_) {
            for (const MenuItem& item : list) {
                out.push_back(item.number);
                out.insert(out.end(), item.text.begin(), item.text.end());
                out.push_back(0x00);
            }
        }
        putWord(out, start); // the word before the body: the script start
    }
    // Equals bodyStart(), so the fixups, counted from the body, land on the zero words that
    // address left.
    const size_t bodyAt = out.size();
    out.insert(out.end(), body_.begin(), body_.end());
    for (const Fixup& fixup : fixups_)
        setWord(out, bodyAt + fixup.at, offsetOf(fixup.label));
    return out;
}

std::vector<uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string windows1251Text(std::string_view utf8)
{
    std::string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = uint8_t(utf8[i]);
        // The lead byte tells how many continuation bytes follow. For я, D1 8F, one follows: D1
        // gives 0x11, and with the low six bits of 8F that makes 0x44F, which is FF in
        // Windows-1251.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t character = extra == 0 ? lead : lead & (0x3F >> extra);
        // The checked at() throws when the text ends inside a character.
        for (int k = 1; k <= extra; ++k)
            character = (character << 6) | (uint8_t(utf8.at(i + k)) & 0x3F);
        i += size_t(extra) + 1;
        const auto byte = unicodeToWindows1251(character);
        if (!byte)
            throw std::invalid_argument("a character Windows-1251 cannot hold");
        text += char(*byte);
    }
    return text;
}

std::string gameFontText(std::string_view utf8)
{
    std::string text = windows1251Text(utf8);
    // The map works on Windows-1251 bytes, so the conversion from UTF-8 has to come first.
    for (char& c : text)
        c = char(EncodeGameChar(uint8_t(c)));
    return text;
}

} // namespace velmora::testing
