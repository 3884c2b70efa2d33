/*
 * Turns a script image into the workspace's phrase list and the log lines, offsets, address words
 * and control bytes that go with it. A compiled script is walked in the order header, menu, body,
 * and its words reach AddressTable in that same order. A raw text goes line by line through a
 * callback instead. A phrase's log line is the port's line count taken just before the phrase is
 * logged, so counting and logging must keep their order. The first fault ends the body walk, and
 * what was read up to then stays in the workspace.
 */
#include "load/disassembly_walk.h"

#include "format/command_log.h"
#include "format/command_table.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/phrase_entry.h"
#include "format/raw_text.h"
#include "format/script_bytes.h"
#include "format/text_run.h"
#include "format/trace_line.h"
#include "workspace/report_error.h"
#include "workspace/walk_gauge.h"
#include "workspace/walk_fault.h"

namespace velmora {

namespace {

// The gauge follows the log: a load that formats no log lines (a trial load, a port
// that keeps nothing) moves no gauge either, and saves a call per instruction.
std::optional<WalkGauge> loadGauge(WindowPort& port, size_t fileSize, const LoadOptions& options)
{
    if (!options.log)
        return std::nullopt;
    return std::optional<WalkGauge>(std::in_place, port, fileSize, GaugePace::EveryStep);
}

// The "text = " line of a phrase, in a buffer kept from one phrase to the next.
void logPhrase(WindowPort& port, std::string& line, std::string_view text)
{
    line.assign("\ttext = ");
    line += text;
    port.appendLog(line);
}

// One walk over one image. It keeps references to the workspace, port, layout and options, so all
// four must outlive it, and its pending flag and fault belong to a single run.
class CompiledWalk {
public:
    CompiledWalk(Workspace& workspace, LogLineCount& port, const ScriptLayout& layout, const LoadOptions& options)
        : ws_(workspace), port_(port), layout_(layout), file_(workspace.InputImage), options_(options)
    {}

    // The three parts append to the same tables, so their order here is the order of the words and
    // phrases in them.
    std::optional<WalkFault> run()
    {
        walkHeader();
        if (layout_.hasMenu)
            walkMenu();
        walkBody();
        return fault_.take();
    }

private:
    // Words are two bytes apart: begin 4 and count 3 read the words at 4, 6 and 8. A count of zero
    // adds nothing.
    void appendWords(uint32_t begin, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            ws_.AddressTable.push_back(wordAt(file_, begin + 2 * i));
    }

    // Entries, PhraseKinds and PhraseOffsets get one element per phrase and share its index.
    // PhraseLogLines joins them only when the log is on, so it must not be indexed otherwise. The
    // port is told last, when the lists agree again.
    void addPhrase(std::string entry, PhraseKind kind, uint32_t offset, size_t logLine)
    {
        ws_.Entries.push_back(std::move(entry));
        ws_.PhraseKinds.push_back(kind);
        ws_.PhraseOffsets.push_back(uint16_t(offset));
        if (options_.log)
            ws_.PhraseLogLines.push_back(uint32_t(logLine));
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
        // A mismatch is only logged; the items are still read from MenuInitPos.
        if (layout_.headerEnd != ws_.MenuInitPos)
            port_.appendLog("warning: init [" + hex2(ws_.MenuInitPos) + "] is not in current position [" +
                            hex2(layout_.headerEnd) + "]");
        // Taken before the line is written, this is the number of the "menu init=" line itself.
        // Every menu phrase starts out with it until a list line names the item.
        const size_t initLine = port_.lines();
        port_.appendLog("menu init=" + hex2(ws_.MenuInitPos));

        // Each item: its number byte, its text, 0x00; an item with empty text yields no phrase.
        std::string text;
        // With MenuInitPos at 0x20, the first item's number byte is there and its text starts at
        // 0x21. For a text of two bytes the 0x00 is at 0x23, so the phrase offset is 0x23 - 2 =
        // 0x21, and adding 2 steps over the 0x00 and the next number byte to 0x25.
        for (uint32_t at = ws_.MenuInitPos + 1; at < ws_.MenuTextEnd;) {
            if (file_[at] != 0) {
                text += char(file_[at++]);
                continue;
            }
            if (!text.empty())
                addPhrase(makeEntry(text, false), PhraseKind::MenuItem, at - uint32_t(text.size()), initLine);
            text.clear();
            at += 2;
        }
        // The menu comes before the body, so the phrase list holds menu items alone at this point.
        port_.appendLog("menu items count=" + std::to_string(ws_.Entries.size()));
        port_.appendLog("menu order:");

        for (const MenuList& list : layout_.menuLists) {
            // wordCount includes the list's closing word, which is not read here: ListEnd is
            // pushed for it after the loop. A count of 3 gives two items and ListEnd. Writing the
            // test as k + 1 also keeps a count of zero from wrapping around.
            for (uint32_t k = 0; k + 1 < list.wordCount; ++k) {
                const uint16_t item = wordAt(file_, list.offset + 2 * k);
                ws_.AddressTable.push_back(item);
                // This must come before the item's line is logged, because it takes the current
                // line count as that line's number.
                noteMenuLine(item, initLine);
                std::string line = k > 0 ? "---->" : "->";
                line += std::to_string(file_[item]) + ". ";
                for (uint32_t at = item + 1; file_[at] != 0; ++at)
                    line += char(file_[at]);
                port_.appendLog(line);
            }
            ws_.AddressTable.push_back(ListEnd);
        }
        // These words follow those of the lists in AddressTable and precede the ones that body
        // commands add.
        appendWords(layout_.menuTextEnd, layout_.wordsBeforeBodyCount());
    }

    // The first list line that names a menu item shows it: the item's text follows the
    // number byte its word points at.
    void noteMenuLine(uint16_t item, size_t initLine)
    {
        if (!options_.log)
            return;
        // An item word of 0x20 matches the phrase at offset 0x21. A phrase whose line no longer
        // equals initLine was already claimed by an earlier list line and keeps it. An item with
        // empty text has no phrase, so nothing matches.
        for (size_t i = 0; i < ws_.Entries.size(); ++i) {
            if (ws_.PhraseOffsets[i] == uint32_t(item) + 1 && ws_.PhraseLogLines[i] == initLine)
                ws_.PhraseLogLines[i] = uint32_t(port_.lines());
        }
    }

    // Each turn handles one command or one text run, and both handlers return the offset just past
    // it. A fault is noticed at the top of the loop, after the faulty instruction has been dealt
    // with.
    void walkBody()
    {
        std::optional<WalkGauge> gauge = loadGauge(port_, file_.size(), options_);
        uint32_t at = layout_.bodyStart;
        while (at < file_.size() && !fault_.met()) {
            const uint8_t first = file_[at];
            // The control byte and the trace line are recorded before decoding, so the instruction
            // that stops the walk appears in both.
            RecordControlByte(ws_, first);
            if (options_.trace != Trace::None)
                appendTraceLine(ws_.TraceList, at, first);
            at = isCommandOpcode(first) ? walkCommand(at) : walkTextRun(at);
            if (gauge)
                gauge->at(at);
        }
    }

    uint32_t walkCommand(uint32_t at)
    {
        const Instruction instruction = decodeCommand(file_, at);
        // A damaged instruction leaves here, before any of its log lines or address words are
        // made.
        if (instruction.damaged) {
            ReportDamage(port_, instruction.damage());
            fault_.set(instruction.damage());
            return instruction.end();
        }
        // An unlisted sub-code does not return at once: the instruction is still logged and its
        // address words are kept, and the body loop stops after it.
        if (!instruction.listed()) {
            ReportError(port_);
            fault_.set(WalkFault::Kind::ScriptError, at, "a sub-code that the command set does not list");
        }
        if (options_.log) {
            // The returned count bounds the loop rather than lines_.size(), since the vector is
            // carried over from one command to the next.
            const size_t lines = writeCommandLog(instruction, file_, lines_);
            for (size_t i = 0; i < lines; ++i)
                port_.appendLog(lines_[i]);
        } else {
            // The count advances as if the lines had been written, which keeps the load's total
            // the same with the log on or off.
            port_.skipLines(commandLogLineCount(instruction, file_));
        }
        appendWords(instruction.addressOffset, instruction.addressCount);
        switch (instruction.row->effect) {
        case CommandEffect::MarksNextPhrase:
            // The mark outlasts any commands in between and is cleared by the next phrase.
            noCleanPending_ = true;
            break;
        case CommandEffect::Returns:
            // The walk goes on after the message: a return does not end the body.
            port_.showMessage("ret");
            break;
        case CommandEffect::None:
            break;
        }
        return instruction.end();
    }

    uint32_t walkTextRun(uint32_t start)
    {
        // The run is still walked after this error, with its first byte taken as text, so its
        // phrases are listed before the body loop stops.
        if (!isTextOrLineBreak(file_[start])) {
            ReportError(port_);
            fault_.set(WalkFault::Kind::ScriptError, start, "a text run that begins with a control byte");
        }
        // The callback runs once per phrase, before walkEditorRun returns. In a run of three
        // phrases after a mark, only the first gets the prefix and the AfterNoClean kind, because
        // the flag is cleared at the end of the first call.
        return walkEditorRun(file_, start, [&](const PhraseSpan& span) {
            std::string entry = phraseEntry(file_, span, start, noCleanPending_);
            // Read before the phrase is logged or skipped, since either one moves the count on.
            const size_t logLine = port_.lines();
            if (options_.log)
                logPhrase(port_, line_, entryText(entry));
            else
                port_.skipLines(1);
            const PhraseKind kind = noCleanPending_ ? PhraseKind::AfterNoClean : PhraseKind::Dialogue;
            addPhrase(std::move(entry), kind, span.begin, logLine);
            noCleanPending_ = false;
            ++ws_.TextLineCount;
        });
    }

    Workspace& ws_;
    LogLineCount& port_;
    const ScriptLayout& layout_;
    Bytes file_;
    const LoadOptions& options_;
    FirstFault fault_;
    // The next phrase follows "wait_nocleen" and gets the prefix "[~~~]".
    bool noCleanPending_ = false;
    // Kept from one instruction to the next so that their storage is reused.
    std::vector<std::string> lines_;
    std::string line_;
};

} // namespace

// Raw phrases get an entry and a kind but no offset and no address words, so PhraseOffsets stays
// shorter than Entries here. That is why this does not share addPhrase's path.
void ReadRawText(Workspace& workspace, LogLineCount& port, const LoadOptions& options)
{
    port.appendLog("script start=0");
    const Bytes file = workspace.InputImage;
    std::string line;
    const auto onLine = [&](uint32_t begin, uint32_t end) {
        // Every line break of a raw line is a line of the phrase: no byte of it is a
        // run's first byte, which `end` stands for here.
        std::string entry = phraseEntry(file, PhraseSpan{begin, end, false}, end, false);
        if (options.log) {
            workspace.PhraseLogLines.push_back(uint32_t(port.lines()));
            logPhrase(port, line, entryText(entry));
        } else {
            port.skipLines(1);
        }
        workspace.Entries.push_back(std::move(entry));
        workspace.PhraseKinds.push_back(PhraseKind::TextLine);
        port.phraseListChanged();
        ++workspace.TextLineCount;
    };
    // The walk steps byte by byte: without a gauge to tell, it does nothing in between.
    if (std::optional<WalkGauge> gauge = loadGauge(port, file.size(), options))
        walkRawText(file, onLine, [&](uint32_t readPos) { gauge->at(readPos); });
    else
        walkRawText(file, onLine, [](uint32_t) {});
}

std::optional<WalkFault> WalkCompiledScript(Workspace& workspace, LogLineCount& port, const LayoutReading& reading,
                                            const LoadOptions& options)
{
    // A layout may pass the header check and still carry damage. Nothing is walked then, so not
    // even the header words are recorded.
    if (reading.damage) {
        ReportDamage(port, *reading.damage);
        return WalkFault{WalkFault::Kind::Damaged, *reading.damage};
    }
    return CompiledWalk(workspace, port, reading.layout, options).run();
}

} // namespace velmora
