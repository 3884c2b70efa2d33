#include "load/disassembly_walk.h"

#include "format/command_log.h"
#include "format/command_table.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/phrase_entry.h"
#include "format/raw_text.h"
#include "format/text_run.h"
#include "workspace/report_error.h"

namespace velmora {

namespace {

std::string withSeparators(Bytes file, uint32_t begin, uint32_t end)
{
    std::string text(file.begin() + begin, file.begin() + end);
    for (char& c : text) {
        if (c == char(LineBreak))
            c = LineSeparator;
    }
    return text;
}

class CompiledWalk {
public:
    CompiledWalk(Workspace& workspace, WindowPort& port, const ScriptLayout& layout)
        : ws_(workspace), port_(port), layout_(layout), file_(workspace.InputImage)
    {
    }

    void run()
    {
        walkHeader();
        if (layout_.hasMenu)
            walkMenu();
        walkBody();
    }

private:
    void appendWords(uint32_t begin, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            ws_.AddressTable.push_back(wordAt(file_, begin + 2 * i));
    }

    void addPhrase(std::string text, uint32_t offset, bool noClean)
    {
        ws_.Entries.push_back(makeEntry(text, noClean));
        ws_.PhraseOffsets.push_back(uint16_t(offset));
        port_.phraseListChanged();
    }

    void walkHeader()
    {
        ws_.ScriptStart = layout_.scriptStart;
        port_.appendLog("script start=" + hex4(ws_.ScriptStart));
        ws_.HasMenu = layout_.hasMenu;
        port_.appendLog(ws_.HasMenu ? "Menu = True" : "Menu = None");
        appendWords(0, layout_.headerWordCount());
    }

    void walkMenu()
    {
        ws_.MenuInitPos = layout_.menuInitPos;
        ws_.MenuTextEnd = layout_.menuTextEnd;
        if (layout_.headerEnd != ws_.MenuInitPos)
            port_.appendLog("warning: init [" + hex2(ws_.MenuInitPos) + "] is not in current position [" +
                            hex2(layout_.headerEnd) + "]");
        port_.appendLog("menu init=" + hex2(ws_.MenuInitPos));

        // Each item: its number byte, its text, 0x00; an item with empty text yields no phrase.
        std::string text;
        for (uint32_t at = ws_.MenuInitPos + 1; at < ws_.MenuTextEnd;) {
            if (file_[at] != 0) {
                text += char(file_[at++]);
                continue;
            }
            if (!text.empty()) {
                // The offset first: the order in which arguments are evaluated is unspecified.
                const uint32_t offset = at - uint32_t(text.size());
                addPhrase(std::move(text), offset, false);
            }
            text.clear();
            at += 2;
        }
        port_.appendLog("menu items count=" + std::to_string(ws_.Entries.size()));
        port_.appendLog("menu order:");

        for (const MenuList& list : layout_.menuLists) {
            for (uint32_t k = 0; k + 1 < list.wordCount; ++k) {
                const uint16_t item = wordAt(file_, list.offset + 2 * k);
                ws_.AddressTable.push_back(item);
                std::string line = k > 0 ? "---->" : "->";
                line += std::to_string(file_[item]) + ". ";
                for (uint32_t at = item + 1; file_[at] != 0; ++at)
                    line += char(file_[at]);
                port_.appendLog(line);
            }
            ws_.AddressTable.push_back(ListEnd);
        }
        appendWords(layout_.menuTextEnd, layout_.wordsBeforeBodyCount());
    }

    void walkBody()
    {
        std::vector<std::string> lines;
        uint32_t at = layout_.bodyStart;
        while (at < file_.size() && !ws_.ErrorFlag) {
            const uint8_t first = file_[at];
            RecordControlByte(ws_, first);
            std::string trace = "$" + hex4(at) + ": ";
            appendHex(trace, first, 2);
            ws_.TraceList.push_back(std::move(trace));
            at = isCommandOpcode(first) ? walkCommand(at, lines) : walkTextRun(at);
            port_.setGauge(gaugePercent(at, file_.size()));
        }
    }

    uint32_t walkCommand(uint32_t at, std::vector<std::string>& lines)
    {
        const Instruction instruction = decodeCommand(file_, at);
        if (instruction.damaged) {
            ReportDamage(ws_, port_, instruction.damage);
            return instruction.end();
        }
        if (!instruction.listed())
            ReportError(ws_, port_);
        lines.clear();
        appendCommandLog(instruction, file_, lines);
        for (const std::string& line : lines)
            port_.appendLog(line);
        appendWords(instruction.addressOffset, instruction.addressCount);
        switch (instruction.row->effect) {
        case CommandEffect::MarksNextPhrase:
            ws_.NoCleanPending = true;
            break;
        case CommandEffect::Returns:
            port_.showMessage("ret");
            break;
        case CommandEffect::None:
            break;
        }
        return instruction.end();
    }

    uint32_t walkTextRun(uint32_t start)
    {
        if (file_[start] < 0x20 && file_[start] != LineBreak)
            ReportError(ws_, port_);
        return walkEditorRun(file_, start, [&](const PhraseSpan& span) {
            std::string text = phraseText(file_, span, start);
            port_.appendLog("\ttext = " + text);
            addPhrase(std::move(text), span.begin, ws_.NoCleanPending);
            ws_.NoCleanPending = false;
            ++ws_.TextLineCount;
        });
    }

    Workspace& ws_;
    WindowPort& port_;
    const ScriptLayout& layout_;
    Bytes file_;
};

} // namespace

void RecordControlByte(Workspace& workspace, uint8_t byte)
{
    if (isControlByte(byte))
        workspace.ControlTrail.push_back(byte);
}

void ReadRawText(Workspace& workspace, WindowPort& port)
{
    port.appendLog("script start=0");
    const Bytes file = workspace.InputImage;
    walkRawText(
        file,
        [&](uint32_t begin, uint32_t end) {
            std::string text = withSeparators(file, begin, end);
            workspace.Entries.push_back(makeEntry(text, false));
            port.phraseListChanged();
            port.appendLog("\ttext = " + text);
            ++workspace.TextLineCount;
        },
        [&](uint32_t readPos) { port.setGauge(gaugePercent(readPos, file.size())); });
}

void WalkCompiledScript(Workspace& workspace, WindowPort& port, const LayoutReading& reading)
{
    if (reading.damage) {
        ReportDamage(workspace, port, *reading.damage);
        return;
    }
    CompiledWalk(workspace, port, reading.layout).run();
}

} // namespace velmora
