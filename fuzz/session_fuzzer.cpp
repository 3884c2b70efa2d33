// A whole session on arbitrary bytes: the script is loaded from a file, a few
// fuzzer-chosen texts are committed at fuzzer-chosen entries as OK in the dialog
// does, "RUS" may be pressed, Save writes the file and loads it again, and Generate
// writes the game-ready copy. See session_input.h for how the input is read.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "edit/code_page_switch.h"
#include "format/phrase_entry.h"
#include "fuzz_check.h"
#include "load/load_script.h"
#include "session/script_change.h"
#include "loaded_script_checks.h"
#include "script_shape.h"
#include "session_input.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"
#include "write/generate_copy.h"
#include "write/save_script.h"

namespace {

using namespace velmora;
using namespace velmora::fuzz;

struct ScratchFolder {
    std::string script; // the loaded script: .../old/script.ovl
    std::string copy;   // Generate's copy: .../new/script.ovl
};

// One folder for the whole run, in memory where the machine has /dev/shm.
const ScratchFolder& scratchFolder()
{
    static const ScratchFolder folder = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string dir = base + "/velmora-session-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(dir.data()) != nullptr, "no scratch folder");
        std::filesystem::create_directories(dir + "/old");
        std::filesystem::create_directories(dir + "/new");
        static std::string made = dir;
        std::atexit([] { std::filesystem::remove_all(made); });
        return ScratchFolder{dir + "/old/script.ovl", dir + "/new/script.ovl"};
    }();
    return folder;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, std::span<const uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    FUZZ_CHECK(out.good(), "cannot write the scratch script");
}

size_t textLength(const std::vector<std::string>& entries)
{
    size_t length = 0;
    for (const std::string& entry : entries)
        length += entryText(entry).size();
    return length;
}

// What the loader left, taken before Save replaces it.
struct Snapshot {
    std::vector<std::string> entries;
    std::vector<uint16_t> phraseOffsets;
    std::vector<uint16_t> addressTable;
    std::vector<uint8_t> controlTrail;

    explicit Snapshot(const Workspace& ws)
        : entries(ws.Entries), phraseOffsets(ws.PhraseOffsets), addressTable(ws.AddressTable),
          controlTrail(ws.ControlTrail)
    {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SessionInput input = decodeSession({data, size});
    if (input.script.empty() || input.script.size() > MaxScriptSize)
        return -1; // readScriptFile refuses both before anything is loaded
    const ScratchFolder& folder = scratchFolder();
    const std::vector<uint8_t> original(input.script.begin(), input.script.end());
    writeBytes(folder.script, original);

    Workspace ws;
    RecordingPort loadPort;
    const LoadResult load = loadScriptAt(ws, loadPort, folder.script);
    FUZZ_CHECK(ws.Loaded(), "a readable script did not load");
    checkLoadedScript(ws, loadPort, load, original);
    const bool loadedClean = load.complete();
    const bool reproducible = saveReproduces(ws, loadedClean);
    const std::vector<PhraseShape> kinds = phraseShapes(ws);
    const size_t loadedTextLength = textLength(ws.Entries);

    // The translator's work: commits through the commit rule as OK does them, then
    // perhaps "RUS". Whatever the rule takes must come back after Save and a reload.
    bool edited = false;
    for (const SessionCommit& commit : input.plan.commits) {
        if (ws.Entries.empty())
            break;
        const Workspace before = ws;
        const PhraseEdit edit{commit.index % ws.Entries.size(), dialogLines(commit.text)};
        if (changeScript(ws, ChangeRequest{{edit}}).refused()) {
            FUZZ_CHECK(ws.Entries == before.Entries && ws.AddressTable == before.AddressTable &&
                           ws.PhraseOffsets == before.PhraseOffsets && ws.OffsetOverflow == before.OffsetOverflow,
                       "a refused commit changed the phrase list or the tables");
            continue;
        }
        edited = true;
    }
    if (input.plan.rus) {
        edited =
            changeScript(ws, ChangeRequest{{}, ChangeKind::Rus, ChangePolicy::AllOrNone, true}).turned > 0 || edited;
        // A second press turns nothing, unless every letter left is a capital, which
        // counts as the game's font codes (docs/letters.md).
        Workspace again = ws;
        FUZZ_CHECK(SwitchCodePage(again) == 0 || scriptLetterForm(ws) == LetterForm::Font,
                   "RUS turned Windows-1251 letters a second time");
    }

    const Snapshot beforeSave(ws);
    const size_t expectedSize = original.size() + textLength(ws.Entries) - loadedTextLength;
    const bool mustRefuse = ws.OffsetOverflow || expectedSize > MaxScriptSize;

    RecordingPort savePort;
    const SaveOutcome saved = SaveScript(ws, savePort).outcome;
    const std::vector<uint8_t> onDisk = fileBytes(folder.script);
    FUZZ_CHECK(saved != SaveOutcome::FileFailed && saved != SaveOutcome::Declined,
               "Save failed on a file that nobody else touched");
    if (saved != SaveOutcome::Saved)
        FUZZ_CHECK(onDisk == original, "a Save that did not complete changed the file on disk");
    // Save refuses a menu it cannot write back in place; any other script that loaded
    // without error it writes.
    if (loadedClean && (ws.IsRaw || menuListsInPlace(original)))
        FUZZ_CHECK(saved != SaveOutcome::ScriptError, "Save met a script error that the load did not");
    if (reproducible)
        FUZZ_CHECK((saved == SaveOutcome::Refused) == mustRefuse,
                   "Save refused a script it could write, or wrote one it should refuse");

    bool lastLoadClean = loadedClean;
    if (saved == SaveOutcome::Saved) {
        FUZZ_CHECK(ws.InputImage == onDisk, "the script was not loaded again from what Save wrote");
        Workspace reread;
        RecordingPort rereadPort;
        const LoadResult reload = LoadImage(reread, rereadPort, onDisk);
        checkLoadedScript(reread, rereadPort, reload, onDisk);
        FUZZ_CHECK(reread.Entries == ws.Entries && reread.AddressTable == ws.AddressTable,
                   "Save's own load of the saved script differs from a load of the same bytes");
        lastLoadClean = reload.complete();
        if (reproducible && !edited)
            FUZZ_CHECK(onDisk == original, "an unchanged Save changed the script");
        if (reproducible) {
            FUZZ_CHECK(lastLoadClean, "the saved script no longer loads without error");
            FUZZ_CHECK(onDisk.size() == expectedSize, "the saved script's length is not the old one plus the edits");
            FUZZ_CHECK(sameEntries(ws.Entries, beforeSave.entries, kinds), "the reload gave other phrases back");
            FUZZ_CHECK(ws.PhraseOffsets == beforeSave.phraseOffsets,
                       "a phrase moved elsewhere than its relocation said");
            FUZZ_CHECK(ws.AddressTable == beforeSave.addressTable, "an address word came back changed");
            FUZZ_CHECK(ws.ControlTrail == beforeSave.controlTrail, "the body's instructions changed");
        }
    }

    const Snapshot beforeGenerate(ws);
    const std::vector<uint8_t> scriptBeforeGenerate = fileBytes(folder.script);
    RecordingPort generatePort;
    const GenerateOutcome generated = GenerateCopy(ws, generatePort, folder.copy).outcome;
    FUZZ_CHECK(generated != GenerateOutcome::Refused && generated != GenerateOutcome::FileFailed,
               "Generate wrote nothing for a loaded script");
    FUZZ_CHECK(fileBytes(folder.copy).size() == ws.FileSize(),
               "the game-ready copy's length differs from the script's");
    FUZZ_CHECK(fileBytes(folder.script) == scriptBeforeGenerate, "Generate touched the script");
    FUZZ_CHECK(ws.Entries == beforeGenerate.entries && ws.AddressTable == beforeGenerate.addressTable &&
                   ws.PhraseOffsets == beforeGenerate.phraseOffsets,
               "Generate changed the phrase list or the tables");
    if (lastLoadClean)
        FUZZ_CHECK(generated == GenerateOutcome::Generated,
                   "Generate found a control-byte mismatch or an error in a script that loaded without error");
    // A script in the game's font codes reaches the copy as it is; only the number
    // bytes and terminators of a menu text block are mapped whatever the letters.
    const bool listMatchesFile = saved == SaveOutcome::Saved || !edited;
    if (lastLoadClean && listMatchesFile && !ws.IsRaw && scriptLetterForm(ws) == LetterForm::Font) {
        std::vector<uint8_t> copy = fileBytes(folder.copy);
        // A menu text block that ends before it begins holds no byte at all.
        if (ws.HasMenu && ws.MenuInitPos < ws.MenuTextEnd && ws.MenuTextEnd <= copy.size())
            std::copy(ws.InputImage.begin() + ws.MenuInitPos, ws.InputImage.begin() + ws.MenuTextEnd,
                      copy.begin() + ws.MenuInitPos);
        FUZZ_CHECK(copy == ws.InputImage, "Generate changed a script in font codes");
    }
    return 0;
}
