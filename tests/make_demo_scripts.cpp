// Writes the demo workspace's scripts into a folder (demo/old/ of the source tree
// when none is given), as the script builder lays them out.

#include <cstdio>
#include <string>

#include "support/demo_scripts.h"
#include "workspace/script_file.h"

int main(int argc, char* argv[])
{
    const std::string folder = argc > 1 ? argv[1] : VELMORA_DEMO_OLD_FOLDER;
    if (auto error = velmora::ensureFolder(folder)) {
        std::fprintf(stderr, "make_demo_scripts: %s\n", error->message().c_str());
        return 2;
    }
    for (const velmora::testing::DemoScript& script : velmora::testing::demoScripts()) {
        const std::string path = folder + "/" + script.fileName;
        if (auto error = velmora::writeFileAtomically(path, script.bytes)) {
            std::fprintf(stderr, "make_demo_scripts: %s\n", error->message().c_str());
            return 2;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), script.bytes.size());
    }
    return 0;
}
