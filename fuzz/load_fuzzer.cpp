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
        return -1; // refused before it is read: see readScriptFile
    velmora::Workspace workspace;
    velmora::RecordingPort port;
    const velmora::LoadResult load = velmora::LoadImage(workspace, port, std::vector<uint8_t>(data, data + size));
    velmora::fuzz::checkLoadedScript(workspace, port, load, {data, size});
    return 0;
}
