#include "write/game_copy.h"

#include <algorithm>
#include <array>

#include "format/command_table.h"
#include "format/game_bytes.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/phrase_entry.h"
#include "format/raw_text.h"
#include "format/script_bytes.h"
#include "format/script_layout.h"
#include "format/text_run.h"
#include "workspace/script_letters.h"
#include "workspace/walk_gauge.h"

namespace velmora {

namespace {

using Kind = WalkFault::Kind;

// Each byte value as Generate writes a Windows-1251 letter, looked up inline: the copy
// maps every text byte.
const std::array<uint8_t, 256>& gameCodes()
{
    static const std::array<uint8_t, 256> codes = [] {
        std::array<uint8_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[size_t(b)] = generatedByte(uint8_t(b), false);
        return table;
    }();
    return codes;
}

// Marks the file bytes of every phrase whose letters are already the game's font
// codes: they reach the copy as they are, so a script taken from the game comes out
// unchanged. Everything else (Windows-1251 letters, the ambiguous phrases of a mixed
// script, a menu item's number byte) goes through the map.
std::vector<uint8_t> fontPhraseBytes(const Workspace& ws, const std::vector<PhraseLetters>& letters)
{
    std::vector<uint8_t> font(ws.FileSize(), 0);
    auto mark = [&](size_t index, size_t begin, size_t end) {
        if (index < letters.size() && letters[index] == PhraseLetters::Font)
            std::fill(font.begin() + std::min(begin, font.size()), font.begin() + std::min(end, font.size()), 1);
    };
    if (ws.IsRaw) {
        // The loader lists the lines of a raw file in this same walk, one entry each.
        size_t index = 0;
        walkRawText(
            ws.InputImage, [&](uint32_t begin, uint32_t end) { mark(index++, begin, end); }, [](uint32_t) {});
    } else {
        // An entry's text has one character for each of its bytes in the file.
        for (size_t i = 0; i < ws.PhraseOffsets.size() && i < ws.Entries.size(); ++i)
            mark(i, ws.PhraseOffsets[i], ws.PhraseOffsets[i] + entryText(ws.Entries[i]).size());
    }
    return font;
}

class GameCopyWalk {
public:
    GameCopyWalk(const Workspace& workspace, const std::vector<PhraseLetters>& letters, WindowPort& port)
        : ws_(workspace), file_(workspace.InputImage), codes_(gameCodes()),
          fontBytes_(fontPhraseBytes(workspace, letters)), gauge_(port, workspace.FileSize(), GaugePace::OnChange)
    {
        // Whatever the walk does not reach (header, lists, operands, the bytes after a
        // script error) is the script's own.
        copy_.image = workspace.InputImage;
        copy_.comparisons.reserve(workspace.ControlTrail.size() + 1);
    }

    GameCopy run()
    {
        if (ws_.IsRaw)
            mapRaw();
        else
            walkCompiled();
        copy_.fault = fault_.take();
        return std::move(copy_);
    }

private:
    // The font codes all lie at 0x20 and above, so a line break or a control byte
    // passes the map unchanged. A byte of a font phrase stays as it is.
    void map(uint32_t begin, uint32_t end)
    {
        const uint8_t* codes = codes_.data();
        const uint8_t* in = file_.data();
        const uint8_t* font = fontBytes_.data();
        uint8_t* out = copy_.image.data();
        for (uint32_t at = begin; at < end; ++at)
            out[at] = font[at] ? in[at] : codes[in[at]];
    }

    void mapRaw()
    {
        const uint32_t size = uint32_t(file_.size());
        constexpr uint32_t Step = 4096;
        for (uint32_t at = 0; at < size; at += Step) {
            map(at, std::min(size, at + Step));
            gauge_.at(std::min(size, at + Step));
        }
    }

    void walkCompiled()
    {
        const LayoutReading reading = readScriptLayout(file_);
        if (!layoutIsWalkable(reading, fault_))
            return;
        const ScriptLayout& layout = reading.layout;
        // The whole menu text block, number bytes and terminators included.
        if (layout.hasMenu)
            map(layout.menuInitPos, layout.menuTextEnd);
        walkBody(layout.bodyStart);
    }

    void walkBody(uint32_t at)
    {
        while (at < file_.size() && !fault_.met()) {
            CheckControlByte(file_[at]);
            at = isCommandOpcode(file_[at]) ? passCommand(at) : mapTextRun(at);
            gauge_.at(at);
        }
    }

    void CheckControlByte(uint8_t found)
    {
        if (!isControlByte(found))
            return;
        const std::vector<uint8_t>& trail = ws_.ControlTrail;
        const int expected = controlIndex_ < trail.size() ? trail[controlIndex_] : ControlComparison::NotRecorded;
        ++controlIndex_;
        copy_.comparisons.push_back({expected, found});
        if (expected != found)
            ++copy_.mismatches;
    }

    // A command stays as the script holds it, address words included: Save already
    // wrote their values.
    uint32_t passCommand(uint32_t at)
    {
        const Instruction instruction = decodeCommand(file_, at);
        if (instruction.damaged)
            fault_.set(instruction.damage());
        else if (instruction.row->verdict == SubCodeVerdict::Unlisted)
            fault_.set(Kind::ScriptError, at, "a sub-code that the command set does not list");
        return instruction.end();
    }

    uint32_t mapTextRun(uint32_t start)
    {
        if (!isTextOrLineBreak(file_[start]))
            fault_.set(Kind::ScriptError, start, "a text run that begins with a control byte");
        const uint32_t end = textRunEnd(file_, start, RunReading::Game);
        map(start, end);
        return end;
    }

    const Workspace& ws_;
    Bytes file_;
    const std::array<uint8_t, 256>& codes_;
    const std::vector<uint8_t> fontBytes_; // one flag per file byte
    WalkGauge gauge_;
    GameCopy copy_;
    size_t controlIndex_ = 0;
    FirstFault fault_;
};

} // namespace

std::string comparisonLine(const ControlComparison& comparison)
{
    std::string line = comparison.expected == ControlComparison::NotRecorded ? "??" : "";
    if (line.empty())
        appendHex(line, uint32_t(comparison.expected), 2);
    line += " && ";
    appendHex(line, comparison.found, 2);
    return line;
}

GameCopy BuildGameCopy(const Workspace& workspace, WindowPort& port)
{
    return BuildGameCopy(workspace, scriptLetters(workspace).phrases, port);
}

GameCopy BuildGameCopy(const Workspace& workspace, const std::vector<PhraseLetters>& letters, WindowPort& port)
{
    return GameCopyWalk(workspace, letters, port).run();
}

} // namespace velmora
