// The reader of apply's edits (EDITS.json) on arbitrary bytes, and the edits it
// yields applied to each script of a scratch copy of the demo workspace as
// `velmora apply` applies them: all or none, then Save over the script. The file is
// the fuzzer's own buffer, of exactly its size, so that AddressSanitizer reports any
// read past its end.

#include <cstddef>
#include <cstdint>

#include "exchange/edit_list.h"
#include "fuzz_check.h"
#include "load/load_script.h"
#include "scratch_demo.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace {

using namespace velmora;

void applyTo(const fuzz::ScratchDemo& demo, const std::string& name, const std::vector<PhraseEdit>& edits)
{
    const std::string path = std::string(OldFolder) + name;
    Workspace ws;
    ws.Folder = demo.folder();
    RecordingPort port;
    FUZZ_CHECK(loadScriptAt(ws, port, path).complete(), "a demo script does not load");
    const Workspace loaded = ws;
    const std::optional<ScriptOriginal> original = readOriginal(name, demo.folder());
    ChangeRequest request{edits, ChangeKind::Apply, ChangePolicy::AllOrNone, false};
    request.original = original ? &*original : nullptr;
    if (changeScript(ws, request).refused()) {
        FUZZ_CHECK(ws.Entries == loaded.Entries && ws.InputImage == loaded.InputImage,
                   "edits refused all together changed the script");
        return;
    }
    const SaveResult saved = SaveScript(ws, port);
    FUZZ_CHECK(saved.outcome == SaveOutcome::Saved || saved.outcome == SaveOutcome::Refused,
               "Save of committed edits failed otherwise than by a refusal");
    if (saved.outcome != SaveOutcome::Saved)
        FUZZ_CHECK(demo.files().at(path) == loaded.InputImage, "a refused Save changed the script");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const EditList list = readEditList(file, "edits.json");
    if (!list.ok())
        return 0;
    const fuzz::ScratchDemo& demo = fuzz::ScratchDemo::get();
    demo.reset();
    for (const std::string& name : demo.scriptNames())
        applyTo(demo, name, list.edits);
    fuzz::checkScriptsLoad(demo);
    return 0;
}
