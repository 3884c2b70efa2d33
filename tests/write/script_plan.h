#pragma once

// Random compiled scripts for the properties of Save and Generate, kept as a plan of
// what they hold (menu, commands, text runs, labels) so that a test can change a
// phrase in the plan and build the script that Save must then write: the builder
// places every offset afresh, independently of the commit's relocation.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/script_builder.h"

namespace velmora::testing {

struct PlanItem {
    enum class Kind { Bytes, Run, Name, Address, AddressList, Label };
    Kind kind = Kind::Bytes;
    std::vector<uint8_t> bytes;       // Bytes
    std::vector<std::string> phrases; // Run: its phrases' bytes, line breaks as 0x0A
    bool trailingBreak = false;       // Run: a phrase break closes the last phrase too
    std::string text;                 // Name, or a label
    std::vector<std::string> labels;  // AddressList
};

// Where the phrase of one list entry lives in the plan.
struct PhraseSlot {
    bool inMenu = false;
    size_t list = 0, item = 0;       // menu
    size_t bodyItem = 0, phrase = 0; // body
};

struct ScriptPlan {
    MenuLists menu;
    std::vector<PlanItem> body;

    [[nodiscard]] std::vector<uint8_t> build() const;
    // One slot per entry of the phrase list, in the list's order.
    [[nodiscard]] std::vector<PhraseSlot> phraseSlots() const;
    // Sets a phrase to lines, joined as the file holds them: 0x0A in the body, 0x7F in a menu.
    void setPhrase(const PhraseSlot& slot, const std::vector<std::string>& lines);
};

// A script with random commands of every listed row of the command table (counted
// ones with n = 0 and 0xFF among them), word lists, names, text runs with line and
// phrase breaks, jumps to labels anywhere in the body, and with or without a menu
// (empty items included). Its phrases hold no 0x7F, so an unchanged Save gives it back.
[[nodiscard]] ScriptPlan randomScriptPlan(std::mt19937& random);

// 1 to 3 lines of 1 to 65 text bytes (0x20 to 0xFE, no 0x7F): what a translator might type.
[[nodiscard]] std::vector<std::string> randomPhraseLines(std::mt19937& random);

} // namespace velmora::testing
