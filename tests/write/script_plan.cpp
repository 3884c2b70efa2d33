/*
 * Builds random scripts as editable plans and turns a plan into bytes. randomScriptPlan draws a
 * menu, then has a BodyMaker fill the body with runs, commands and labels; build replays that plan
 * into a new ScriptBuilder, naming labels rather than offsets. phraseSlots finds the phrases in a
 * plan, and setPhrase overwrites one of them, so that a second build gives the changed script. All
 * draws come from the caller's generator, so the order of the calls is part of what a seed stands
 * for.
 */
#include "write/script_plan.h"

#include "format/command_table.h"
#include "format/text_run.h"

namespace velmora::testing {

namespace {

// Both ends are included and low must not exceed high, so picking an index from a container needs
// it to hold at least one element.
int between(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Yields low to 0xFF without 0x7F by shifting the upper part up one: a draw of 0x7E stays, 0x7F
// becomes 0x80 and 0xFE becomes 0xFF.
uint8_t textByte(std::mt19937& random, int low)
{
    const int byte = between(random, low, 0xFF - 1); // one value fewer: 0x7F is skipped
    return uint8_t(byte >= 0x7F ? byte + 1 : byte);
}

std::string line(std::mt19937& random, int length, int lowestByte)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += char(textByte(random, lowestByte));
    return text;
}

// A run's bytes may begin with any text byte but 0xFF (which would be "return"), and
// now and then with 0x0A, which is then the run's first character, not a line break.
PlanItem randomRun(std::mt19937& random)
{
    PlanItem run;
    run.kind = PlanItem::Kind::Run;
    const int phrases = between(random, 1, 3);
    for (int p = 0; p < phrases; ++p) {
        std::string phrase;
        const int lines = between(random, 1, 3);
        for (int l = 0; l < lines; ++l) {
            if (l > 0)
                phrase += '\n';
            phrase += line(random, between(random, 1, 12), 0x20);
        }
        run.phrases.push_back(std::move(phrase));
    }
    // Each line has at least one byte, so the first phrase has a first character to test and
    // replace.
    std::string& first = run.phrases.front();
    if (between(random, 0, 9) == 0)
        first.insert(first.begin(), '\n');
    else if (uint8_t(first[0]) == 0xFF)
        first[0] = 'Y';
    // The two endings exclude each other: a run closed by a phrase break gets no extra line break,
    // and of the others about one in seven ends in 0x0A.
    run.trailingBreak = between(random, 0, 4) == 0;
    if (!run.trailingBreak && between(random, 0, 6) == 0)
        run.phrases.back() += '\n';
    return run;
}

// Good for one make() call: that call moves body_ out and leaves labels_ filled, so a second would
// add the same label names again.
class BodyMaker {
public:
    explicit BodyMaker(std::mt19937& random) : random_(random) {}

    std::vector<PlanItem> make()
    {
        // The names must exist before any command is drawn, because address operands pick from
        // them; at least one label keeps anyLabel in range.
        const int labelCount = between(random_, 1, 6);
        for (int i = 0; i < labelCount; ++i)
            labels_.push_back("L" + std::to_string(i));
        const int items = between(random_, 0, 60);
        bool afterRun = false;
        for (int i = 0; i < items; ++i) {
            // Two runs in a row would read as one; a run ends before a byte below 0x20.
            if (!afterRun && between(random_, 0, 3) == 0) {
                body_.push_back(randomRun(random_));
                afterRun = true;
            } else {
                addCommand(afterRun);
                afterRun = false;
            }
        }
        // Labels go in last, each exactly once, so every address in the body has one target. A
        // position may be the very start, the very end, or between a command and its operands; a
        // label may thus come before or after the addresses naming it.
        for (const std::string& label : labels_) {
            PlanItem item;
            item.kind = PlanItem::Kind::Label;
            item.text = label;
            body_.insert(body_.begin() + between(random_, 0, int(body_.size())), item);
        }
        return std::move(body_);
    }

private:
    void bytes(std::vector<uint8_t> bytes)
    {
        PlanItem item;
        item.kind = PlanItem::Kind::Bytes;
        item.bytes = std::move(bytes);
        body_.push_back(std::move(item));
    }

    const std::string& anyLabel() { return labels_[size_t(between(random_, 0, int(labels_.size()) - 1))]; }

    // Appends the opcode, with its sub code if the row has one (sub is not negative), and then one
    // operand per character of row.operands, in that order.
    void addCommand(bool afterRun)
    {
        std::vector<const CommandRow*> rows;
        for (const CommandRow& row : commandRows()) {
            // After a run, 0xFF would be read as one more text byte of it, and 0x01 as
            // its phrase break.
            const bool joinsTheRun = row.opcode >= 0x20 || row.opcode == PhraseBreak;
            if (row.verdict == SubCodeVerdict::Listed && !(afterRun && joinsTheRun))
                rows.push_back(&row);
        }
        const CommandRow& row = *rows[size_t(between(random_, 0, int(rows.size()) - 1))];
        std::vector<uint8_t> head{row.opcode};
        if (row.sub >= 0)
            head.push_back(uint8_t(row.sub));
        bytes(std::move(head));
        for (char kind : row.operands)
            addOperand(kind);
    }

    void addOperand(char kind)
    {
        switch (kind) {
        case 'b':
            bytes({uint8_t(between(random_, 0, 0xFF))});
            break;
        case 'a': {
            PlanItem item;
            item.kind = PlanItem::Kind::Address;
            item.text = anyLabel();
            body_.push_back(std::move(item));
            break;
        }
        case 'n': {
            PlanItem item;
            item.kind = PlanItem::Kind::Name;
            item.text = line(random_, between(random_, 0, 8), 0x01);
            body_.push_back(std::move(item));
            break;
        }
        // An address list of one to four labels, repeats allowed; about one in six is preceded by
        // the bytes 0xFF 0xFF as a separate item.
        case 'l': {
            // The first word of a list is an entry even when it reads 0xFFFF.
            if (between(random_, 0, 5) == 0)
                bytes({0xFF, 0xFF});
            PlanItem item;
            item.kind = PlanItem::Kind::AddressList;
            for (int i = between(random_, 1, 4); i > 0; --i)
                item.labels.push_back(anyLabel());
            body_.push_back(std::move(item));
            break;
        }
        // A count byte followed by that many random bytes: a count of 3 gives four bytes in all.
        // The extremes 0 and 0xFF get one chance in six each, as an even draw would seldom reach
        // them.
        case 'c': {
            const int pick = between(random_, 0, 5);
            const int count = pick == 0 ? 0 : pick == 1 ? 0xFF : between(random_, 1, 8);
            std::vector<uint8_t> counted{uint8_t(count)};
            for (int i = 0; i < count; ++i)
                counted.push_back(uint8_t(between(random_, 0, 0xFF)));
            bytes(std::move(counted));
            break;
        }
        }
    }

    std::mt19937& random_;
    std::vector<std::string> labels_;
    std::vector<PlanItem> body_;
};

MenuLists randomMenu(std::mt19937& random)
{
    MenuLists lists;
    if (between(random, 0, 2) == 0)
        return lists;
    for (int l = between(random, 1, 3); l > 0; --l) {
        std::vector<MenuItem> items;
        for (int i = between(random, 1, 3); i > 0; --i) {
            const bool empty = between(random, 0, 4) == 0;
            items.push_back(
                {uint8_t(between(random, 0, 0xFF)), empty ? "" : line(random, between(random, 1, 10), 0x01)});
        }
        lists.push_back(std::move(items));
    }
    return lists;
}

} // namespace

std::vector<uint8_t> ScriptPlan::build() const
{
    ScriptBuilder builder;
    builder.menu(menu);
    for (const PlanItem& item : body) {
        switch (item.kind) {
        case PlanItem::Kind::Bytes:
            for (uint8_t byte : item.bytes)
                builder.bytes({byte});
            break;
        // 0x01 goes between phrases, and after the last one if trailingBreak is set: phrases "A"
        // and "B" give A 01 B, or A 01 B 01.
        case PlanItem::Kind::Run: {
            std::string run;
            for (size_t p = 0; p < item.phrases.size(); ++p) {
                if (p > 0)
                    run += '\x01';
                run += item.phrases[p];
            }
            if (item.trailingBreak)
                run += '\x01';
            builder.text(run);
            break;
        }
        case PlanItem::Kind::Name:
            builder.name(item.text);
            break;
        case PlanItem::Kind::Address:
            builder.address(item.text);
            break;
        case PlanItem::Kind::AddressList:
            builder.addressList(item.labels);
            break;
        case PlanItem::Kind::Label:
            builder.label(item.text);
            break;
        }
    }
    return builder.build();
}

// Empty menu items get no slot but still count in the item index: items "A", "" and "B" give slots
// for items 0 and 2. Body items other than runs hold no phrases and so add nothing.
std::vector<PhraseSlot> ScriptPlan::phraseSlots() const
{
    std::vector<PhraseSlot> places;
    for (size_t l = 0; l < menu.size(); ++l) {
        for (size_t i = 0; i < menu[l].size(); ++i) {
            if (!menu[l][i].text.empty())
                places.push_back({true, l, i, 0, 0});
        }
    }
    for (size_t b = 0; b < body.size(); ++b) {
        for (size_t p = 0; p < body[b].phrases.size(); ++p)
            places.push_back({false, 0, 0, b, p});
    }
    return places;
}

// The slot must come from this plan, since its indices are not checked. The whole phrase is
// replaced, including a line break at its start or end, while trailingBreak stays. Emptying a menu
// phrase drops it from later phraseSlots results, which shifts the entries after it.
void ScriptPlan::setPhrase(const PhraseSlot& slot, const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += slot.inMenu ? '\x7F' : '\n';
        text += lines[i];
    }
    if (slot.inMenu)
        menu[slot.list][slot.item].text = text;
    else
        body[slot.bodyItem].phrases[slot.phrase] = text;
}

ScriptPlan randomScriptPlan(std::mt19937& random)
{
    ScriptPlan plan;
    plan.menu = randomMenu(random);
    plan.body = BodyMaker(random).make();
    return plan;
}

std::vector<std::string> randomPhraseLines(std::mt19937& random)
{
    std::vector<std::string> lines;
    // Each line has at least one byte, so text[0] exists; a leading 0xFF is replaced on every
    // line, not just the first.
    for (int l = between(random, 1, 3); l > 0; --l) {
        std::string text = line(random, between(random, 1, 65), 0x20);
        if (uint8_t(text[0]) == 0xFF)
            text[0] = 'Y';
        lines.push_back(std::move(text));
    }
    return lines;
}

} // namespace velmora::testing
