#pragma once

// Builds compiled scripts the way the game lays them out, with every offset filled
// in, so that a fixture reads as what it means rather than as a hex dump:
//
//   ScriptBuilder()
//       .menu({{{1, "Yes"}, {2, "No"}}, {{3, "Back"}}})
//       .bytes({0x0B, 0x36}).address("end")   // goto_loc to the label "end"
//       .text("AB\nC\x01" "DE")               // a text run of two phrases
//       .label("end").bytes({0x0F})
//       .build();
//
// Layout: the header (W(0), W(2), W(4), W(6), W(8), W(10), the menu pointer table,
// the terminating zero word), then with a menu the menu lists in the order of the
// pointer table, the menu text block and the word that holds the script start; then
// the body.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::testing {

struct MenuItem {
    uint8_t number;
    std::string text; // may be empty: the item then yields no phrase
};

using MenuLists = std::vector<std::vector<MenuItem>>;

class ScriptBuilder {
public:
    ScriptBuilder& firstWord(uint16_t word); // W(0); its low byte should stay 0x0A
    ScriptBuilder& menu(MenuLists lists);

    // Body content, in order.
    ScriptBuilder& bytes(std::initializer_list<uint8_t> bytes);
    ScriptBuilder& text(std::string_view bytes); // raw bytes of a text run, breaks included
    ScriptBuilder& name(std::string_view text);  // the bytes, then 0x00
    ScriptBuilder& address(const std::string& label);
    ScriptBuilder& addressList(const std::vector<std::string>& labels); // words, then 0xFFFF
    ScriptBuilder& label(const std::string& label);

    [[nodiscard]] std::vector<uint8_t> build() const;
    // The file offset of a body label in the built script.
    [[nodiscard]] uint16_t offsetOf(const std::string& label) const;
    [[nodiscard]] uint16_t bodyStart() const;

private:
    struct Fixup {
        size_t at; // in body_
        std::string label;
    };

    uint16_t firstWord_ = 0x000A;
    MenuLists menu_;
    std::vector<uint8_t> body_;
    std::vector<Fixup> fixups_;
    std::map<std::string, size_t> labels_;
};

// Every byte of `text` as a vector, for raw text files and expected images.
[[nodiscard]] std::vector<uint8_t> bytesOf(std::string_view text);

// Text written in UTF-8 in a source file, as the Windows-1251 bytes of the editor's
// phrases; throws on a character the code page cannot hold.
[[nodiscard]] std::string windows1251Text(std::string_view utf8);

// The same text as a script taken from the game holds it: every Cyrillic letter in
// the game's font code.
[[nodiscard]] std::string gameFontText(std::string_view utf8);

} // namespace velmora::testing
