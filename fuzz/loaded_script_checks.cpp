/*
 * Holds the outcome, log, messages and workspace of one load against each other and against the
 * file's bytes, aborting at the first contradiction. Checks that apply to any outcome come first.
 * A refused header and a raw file then each have their own checks and return, so only compiled
 * scripts reach the comparison of phrases with their offsets.
 */
#include "loaded_script_checks.h"

#include <algorithm>

#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/script_bytes.h"
#include "fuzz_check.h"

namespace velmora::fuzz {

namespace {

// Compares whole lines, so a longer line that merely contains the text does not count.
bool logHas(const RecordingPort& port, std::string_view line)
{
    return std::find(port.log.begin(), port.log.end(), line) != port.log.end();
}

// A phrase of n characters covers the n bytes from its offset, one byte per
// character, a line break standing as LineSeparator.
void checkPhraseInPlace(std::span<const uint8_t> file, uint16_t offset, std::string_view text)
{
    // The sum is made in size_t: offset 65535 with 10 characters gives 65545 instead of wrapping
    // to 9. This check also keeps the indexing in the loop below within the file.
    FUZZ_CHECK(size_t(offset) + text.size() <= file.size(), "a phrase reaches past the end of the file");
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t inFile = file[offset + i];
        const uint8_t inText = uint8_t(text[i]);
        // A separator in the text may stand for a 0x0A in the file or for the separator byte
        // itself; any other character must equal its byte.
        FUZZ_CHECK(inFile == inText || (inText == uint8_t(LineSeparator) && inFile == 0x0A),
                   "a phrase's text differs from the bytes at its offset");
    }
}

} // namespace

void checkLoadedScript(const Workspace& ws, const RecordingPort& port, const LoadResult& load,
                       std::span<const uint8_t> file)
{
    const bool checked = load.outcome != LoadOutcome::HeaderRefused;
    const bool errorShown = std::count(port.messages.begin(), port.messages.end(), "Error") > 0;
    FUZZ_CHECK(checked != logHas(port, "Check Encountered Error!"), "the header check and its log line disagree");
    FUZZ_CHECK(load.complete() == (checked && !errorShown), "the load's outcome and the box Error disagree");
    FUZZ_CHECK(load.metError() == errorShown, "the load's error and the box Error disagree");
    // A refused header may come with or without the Error box, and a fault is expected only with
    // it. Damaged and ScriptError need a fault in either case.
    FUZZ_CHECK(load.fault.has_value() == (load.outcome == LoadOutcome::Damaged ||
                                          load.outcome == LoadOutcome::ScriptError || (!checked && errorShown)),
               "the load names a fault it did not meet, or meets one it does not name");
    FUZZ_CHECK(load.phrases == ws.Entries.size() && load.textLines == ws.TextLineCount,
               "the load's counts differ from the phrase list");
    // The form of equal with both ends compares lengths too, so an image cut short or grown also
    // fails.
    FUZZ_CHECK(std::equal(ws.InputImage.begin(), ws.InputImage.end(), file.begin(), file.end()),
               "the loader changed the image it read");
    FUZZ_CHECK(port.gauge >= 0 && port.gauge <= 100, "the gauge left 0 to 100");
    FUZZ_CHECK(errorShown == logHas(port, "ERROR"), "the box Error and the log line ERROR disagree");
    // The three lists run in parallel, and the loop at the end indexes PhraseKinds by entry
    // number, so their sizes are settled first.
    FUZZ_CHECK(ws.PhraseKinds.size() == ws.Entries.size() && ws.PhraseLogLines.size() == ws.Entries.size(),
               "an entry without its kind or its log line");
    for (const std::string& entry : ws.Entries) {
        // The length comes first because the next check reads the first character and the last one
        // of the prefix.
        FUZZ_CHECK(entry.size() > EntryPrefixLength, "an entry without text");
        FUZZ_CHECK(entry.front() == '[' && entry[EntryPrefixLength - 1] == ']', "an entry without its prefix");
    }
    for (uint8_t byte : ws.ControlTrail)
        FUZZ_CHECK(isControlByte(byte), "a byte that is no control byte in the control trail");

    if (!checked) {
        FUZZ_CHECK(!ws.IsRaw, "a raw file failed the header check");
        FUZZ_CHECK(ws.Entries.empty() && ws.AddressTable.empty() && ws.PhraseOffsets.empty(),
                   "a script that failed the header check left phrases or address words");
        return;
    }
    if (ws.IsRaw) {
        FUZZ_CHECK(ws.PhraseOffsets.empty() && ws.AddressTable.empty() && ws.ControlTrail.empty(),
                   "a raw file has offsets, address words or control bytes");
        FUZZ_CHECK(!errorShown, "the raw reading reported an error");
        for (const std::string& entry : ws.Entries) {
            // The cast matters where char is signed: the letter 0xC0 would otherwise be negative
            // and count as below 0x20.
            for (char c : entryText(entry))
                FUZZ_CHECK(uint8_t(c) >= 0x20, "a control byte inside a line of a raw file");
        }
        return;
    }
    // Has to hold before the loop, which reads PhraseOffsets at each entry's index.
    FUZZ_CHECK(ws.PhraseOffsets.size() == ws.Entries.size(), "phrases and their offsets differ in number");
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        checkPhraseInPlace(file, ws.PhraseOffsets[i], entryText(ws.Entries[i]));
        // The equality works both ways: a menu item must lie before MenuTextEnd in a script with a
        // menu, and a phrase lying there must be a menu item.
        FUZZ_CHECK((ws.PhraseKinds[i] == PhraseKind::MenuItem) == (ws.HasMenu && ws.PhraseOffsets[i] < ws.MenuTextEnd),
                   "an entry's kind differs from where the load found it");
    }
}

} // namespace velmora::fuzz
