// The loader on arbitrary bytes. The image is a heap buffer of exactly the file's
// size, so AddressSanitizer reports any read at or past the file's end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "load/load_script.h"
#include "loaded_script_checks.h"
#include "workspace/recording_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > velmora::MaxScriptSize)
        return -1;  // refused before it is read: see readScriptFile
    velmora::Workspace workspace;
    velmora::RecordingPort port;
    const bool checked = velmora::LoadImage(workspace, port, std::vector<uint8_t>(data, data + size));
    FUZZ_CHECK(checked == velmora::fuzz::passedHeaderCheck(port), "the header check and its log line disagree");
    velmora::fuzz::checkLoadedScript(workspace, port, {data, size});
    return 0;
}
