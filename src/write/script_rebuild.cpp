#include "write/script_rebuild.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "format/command_table.h"
#include "format/game_bytes.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/raw_text.h"
#include "format/script_layout.h"
#include "format/text_run.h"
#include "workspace/walk_gauge.h"

namespace velmora {

namespace {

using Kind = WalkFault::Kind;

// OutputImage: the new script as it is built. Sized once for the script and its
// entries, so that the walk's many small writes are plain stores. Bytes copied from
// the old script wait as one range while each copy continues where the last ended:
// a body's many short commands one after another go out in one memcpy, before any
// other byte is written or the output is read.
class OutputImage {
public:
    OutputImage(Bytes source, size_t capacity) : source_(source), bytes_(capacity) {}

    // Room for `count` more bytes at the end; returns where they go.
    uint8_t* append(size_t count)
    {
        flushCopy();
        return reserve(count);
    }

    void copy(uint32_t begin, uint32_t end)
    {
        if (begin >= end)
            return;
        if (begin != copyEnd_) {
            flushCopy();
            copyBegin_ = begin;
        }
        copyEnd_ = end;
    }

    void push(uint8_t byte) { *append(1) = byte; }
    uint8_t& operator[](size_t at)
    {
        flushCopy();
        return bytes_[at];
    }
    [[nodiscard]] size_t size() const { return size_ + (copyEnd_ - copyBegin_); }
    [[nodiscard]] Bytes written()
    {
        flushCopy();
        return {bytes_.data(), size_};
    }

    std::vector<uint8_t> take()
    {
        flushCopy();
        bytes_.resize(size_);
        return std::move(bytes_);
    }

private:
    uint8_t* reserve(size_t count)
    {
        if (size_ + count > bytes_.size())
            bytes_.resize(std::max(2 * bytes_.size(), size_ + count));
        uint8_t* at = bytes_.data() + size_;
        size_ += count;
        return at;
    }

    void flushCopy()
    {
        if (copyBegin_ == copyEnd_)
            return;
        std::memcpy(reserve(copyEnd_ - copyBegin_), source_.data() + copyBegin_, copyEnd_ - copyBegin_);
        copyBegin_ = copyEnd_;
    }

    Bytes source_;
    std::vector<uint8_t> bytes_;
    size_t size_ = 0;
    // The old script's bytes [copyBegin_, copyEnd_) not yet written.
    uint32_t copyBegin_ = 0;
    uint32_t copyEnd_ = 0;
};

// Every byte as itself, but LineSeparator as a line break: how an entry's text stands
// in a text run or a raw file. A table, as the walk writes every phrase through it.
const std::array<uint8_t, 256>& lineBreaks()
{
    static const std::array<uint8_t, 256> bytes = [] {
        std::array<uint8_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[size_t(b)] = b == uint8_t(LineSeparator) ? LineBreak : uint8_t(b);
        return table;
    }();
    return bytes;
}

// The new script holds the old one's bytes, at most, and the entries' texts.
size_t outputCapacity(const Workspace& ws)
{
    size_t capacity = ws.FileSize();
    for (const std::string& entry : ws.Entries)
        capacity += entry.size();
    return capacity;
}

class Rebuild {
public:
    Rebuild(const Workspace& workspace, WindowPort& port, const BeforeInstruction& beforeInstruction)
        : ws_(workspace), file_(workspace.InputImage), before_(beforeInstruction),
          gauge_(port, workspace.FileSize(), GaugePace::OnChange), out_(workspace.InputImage, outputCapacity(workspace))
    {}

    RebuiltScript run()
    {
        if (ws_.IsRaw)
            walkRaw();
        else
            walkCompiled();
        if (!fault_.met())
            checkEverythingUsed();
        return {out_.take(), fault_.take()};
    }

private:
    // The next `count` words of AddressTable, read with the Save's own cursor: the load
    // collected the words in the order in which this walk meets them.
    void CopyAddressWords(uint32_t count, uint32_t oldOffset)
    {
        if (ws_.AddressTable.size() - addressIndex_ < count) {
            fault_.set(Kind::TablesDiffer, oldOffset, "the script has more address words than the last load recorded");
            return;
        }
        const uint16_t* words = ws_.AddressTable.data() + addressIndex_;
        uint8_t* at = out_.append(2 * size_t(count));
        for (uint32_t i = 0; i < count; ++i) {
            *at++ = uint8_t(words[i] & 0xFF);
            *at++ = uint8_t(words[i] >> 8);
        }
        addressIndex_ += count;
    }

    // Writes the text of the next entry with each LineSeparator as `lineBreak`;
    // returns where it begins in the output, or nothing when the list has run out.
    std::optional<size_t> writeEntry(uint32_t oldOffset, char lineBreak)
    {
        if (entryIndex_ == ws_.Entries.size()) {
            fault_.set(Kind::TablesDiffer, oldOffset, "the script has more phrases than the phrase list holds");
            return std::nullopt;
        }
        const std::string_view text = entryText(ws_.Entries[entryIndex_++]);
        const size_t begin = out_.size();
        uint8_t* at = out_.append(text.size());
        if (lineBreak == LineSeparator) {
            if (!text.empty()) // an empty text has no data() to copy from
                std::memcpy(at, text.data(), text.size());
        } else {
            const uint8_t* bytes = lineBreaks().data();
            for (const char c : text)
                *at++ = bytes[uint8_t(c)];
        }
        return begin;
    }

    void walkRaw()
    {
        // Each line the loader listed is replaced by its entry; every other byte is copied.
        uint32_t copied = 0;
        walkRawText(
            file_,
            [&](uint32_t begin, uint32_t end) {
                if (fault_.met())
                    return;
                out_.copy(copied, begin);
                (void)writeEntry(begin, char(LineBreak));
                copied = end;
            },
            [&](uint32_t readPos) { gauge_.at(readPos); });
        out_.copy(copied, uint32_t(file_.size()));
    }

    void walkCompiled()
    {
        const LayoutReading reading = readScriptLayout(file_);
        if (!layoutIsWalkable(reading, fault_))
            return;
        const ScriptLayout& layout = reading.layout;
        if (layout.hasMenu && !menuListsFollowTheHeader(layout))
            return;
        CopyAddressWords(layout.headerWordCount(), 0);
        if (layout.hasMenu) {
            // The menu lists go straight after the header, in the order of the pointer table.
            for (const MenuList& list : layout.menuLists)
                CopyAddressWords(list.wordCount, list.offset);
            writeMenuText(layout);
            CopyAddressWords(layout.wordsBeforeBodyCount(), layout.menuTextEnd);
        }
        walkBody(layout.bodyStart);
    }

    // Save writes the menu lists straight after the header in the order of the pointer
    // table, and the menu text block right after them. A script laid out otherwise (a
    // list shared by two entries, lists in another order, bytes between them) would be
    // written with its lists moved and the offsets that point at them wrong.
    bool menuListsFollowTheHeader(const ScriptLayout& layout)
    {
        uint32_t expected = layout.headerEnd;
        for (const MenuList& list : layout.menuLists) {
            if (list.offset != expected) {
                fault_.set(Kind::ScriptError, list.offset,
                           "the menu lists do not follow the header in the order of the menu pointer table");
                return false;
            }
            expected += 2 * list.wordCount;
        }
        if (layout.menuInitPos != expected) {
            fault_.set(Kind::ScriptError, layout.menuInitPos, "the menu text block does not follow the menu lists");
            return false;
        }
        return true;
    }

    // Each item: its number byte, the entry of its text unchanged (LineSeparator stays
    // 0x7F, as a menu has no line breaks), its 0x00. An empty item uses no entry.
    void writeMenuText(const ScriptLayout& layout)
    {
        const uint32_t end = layout.menuTextEnd;
        uint32_t at = layout.menuInitPos;
        if (at >= end)
            return;
        out_.push(file_[at++]);
        uint32_t textBegin = at;
        while (at < end && !fault_.met()) {
            if (file_[at] != 0x00) {
                ++at;
                continue;
            }
            if (at > textBegin)
                (void)writeEntry(textBegin, LineSeparator);
            out_.push(0x00);
            if (++at < end)
                out_.push(file_[at]); // the next item's number byte
            textBegin = ++at;
        }
        // Text that no 0x00 closes before the block's end was never listed: it stays.
        if (textBegin < end && !fault_.met())
            out_.copy(textBegin, end);
    }

    void walkBody(uint32_t at)
    {
        while (at < file_.size() && !fault_.met()) {
            if (before_)
                before_(at, out_.written());
            at = isCommandOpcode(file_[at]) ? copyCommand(at) : rebuildTextRun(at);
            gauge_.at(at);
        }
    }

    uint32_t copyCommand(uint32_t at)
    {
        const Instruction instruction = decodeCommand(file_, at);
        if (instruction.damaged) {
            fault_.set(instruction.damage());
            return instruction.end();
        }
        if (instruction.row->verdict == SubCodeVerdict::Unlisted) {
            fault_.set(Kind::ScriptError, at, "a sub-code that the command set does not list");
            return instruction.end();
        }
        if (instruction.addressCount == 0) {
            out_.copy(at, instruction.end());
            return instruction.end();
        }
        const uint32_t wordsEnd = instruction.addressOffset + 2 * instruction.addressCount;
        out_.copy(at, instruction.addressOffset);
        CopyAddressWords(instruction.addressCount, instruction.addressOffset);
        out_.copy(wordsEnd, instruction.end());
        return instruction.end();
    }

    uint32_t rebuildTextRun(uint32_t start)
    {
        if (!isTextOrLineBreak(file_[start])) {
            fault_.set(Kind::ScriptError, start, "a text run that begins with a control byte");
            return start + 1;
        }
        return walkEditorRun(file_, start, [&](const PhraseSpan& span) {
            if (fault_.met())
                return;
            const std::optional<size_t> begin = writeEntry(span.begin, char(LineBreak));
            if (begin)
                keepLetterAtInstructionStart(*begin, span.begin);
            if (span.closedByBreak)
                out_.push(PhraseBreak);
        });
    }

    // A phrase's first byte begins an instruction in the game's reading.
    void keepLetterAtInstructionStart(size_t outputAt, uint32_t oldOffset)
    {
        if (outputAt == out_.size())
            return;
        out_[outputAt] = savedPhraseStart(out_[outputAt], file_[oldOffset]);
    }

    // An entry or an address word left over would be an edit silently dropped.
    void checkEverythingUsed()
    {
        const uint32_t end = uint32_t(file_.size());
        if (entryIndex_ != ws_.Entries.size())
            fault_.set(Kind::TablesDiffer, end, "the phrase list holds more entries than the script has phrases");
        else if (addressIndex_ != ws_.AddressTable.size())
            fault_.set(Kind::TablesDiffer, end, "the address table holds more words than the script has");
    }

    const Workspace& ws_;
    Bytes file_;
    const BeforeInstruction& before_;
    WalkGauge gauge_;
    OutputImage out_;
    size_t entryIndex_ = 0;
    size_t addressIndex_ = 0;
    FirstFault fault_;
};

} // namespace

RebuiltScript RebuildScript(const Workspace& workspace, WindowPort& port, const BeforeInstruction& beforeInstruction)
{
    return Rebuild(workspace, port, beforeInstruction).run();
}

} // namespace velmora
