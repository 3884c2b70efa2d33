/*
 * Keeps the demo's scripts in memory and writes them out to a temporary folder as often as asked.
 * The constructor reads the scripts once and creates the folder but puts nothing into it, so
 * reset() has to run before files() or checkScriptsLoad(). Those two look at what is on disk at
 * that moment, including changes made since the last reset, whereas scriptNames() answers from
 * memory.
 */
#include "scratch_demo.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_check.h"
#include "load/load_script.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"

namespace velmora::fuzz {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one file of the demo kept without an original.
constexpr std::string_view WithoutOriginal = "notes.ovl";

} // namespace

ScratchDemo& ScratchDemo::get()
{
    static ScratchDemo demo;
    return demo;
}

ScratchDemo::ScratchDemo()
{
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string dir = base + "/velmora-demo-fuzz-XXXXXX";
    // mkdtemp replaces the six X in place, so from here on dir holds the real name.
    FUZZ_CHECK(mkdtemp(dir.data()) != nullptr, "no scratch folder");
    // An atexit handler cannot capture, so the path has to be static. It is made before the
    // handler is registered and is therefore destroyed only after the handler has run.
    static std::string made = dir;
    std::atexit([] { fs::remove_all(made); });
    folder_ = WorkspaceFolder(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(VELMORA_DEMO_OLD_FOLDER)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".ovl")
            continue;
        const std::vector<uint8_t> bytes = fileBytes(entry.path());
        demo_[std::string(OldFolder) + name] = bytes;
        if (name != WithoutOriginal)
            demo_[std::string(OrigFolder) + name] = bytes;
    }
    // A script other than notes.ovl gives two entries, one for old/ and one for orig/. A count of
    // 0 or 1 thus means an empty folder or notes.ovl alone.
    FUZZ_CHECK(demo_.size() > 1, "no demo scripts in " VELMORA_DEMO_OLD_FOLDER);
}

void ScratchDemo::reset() const
{
    for (std::string_view folder : {OldFolder, OrigFolder}) {
        const fs::path path = folder_.path(folder);
        // Emptying the folders, not just overwriting the scripts, is what gets rid of files that
        // an earlier input added.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    for (const auto& [name, bytes] : demo_) {
        std::ofstream out(folder_.path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        FUZZ_CHECK(out.good(), "cannot write the scratch demo");
    }
}

std::vector<std::string> ScratchDemo::scriptNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : demo_) {
        if (name.starts_with(OldFolder))
            names.push_back(name.substr(OldFolder.size()));
    }
    return names;
}

DemoFiles ScratchDemo::files() const
{
    DemoFiles files;
    for (std::string_view folder : {OldFolder, OrigFolder}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path(folder)))
            files[std::string(folder) + entry.path().filename().string()] = fileBytes(entry.path());
    }
    return files;
}

void checkScriptsLoad(const ScratchDemo& demo)
{
    // Each script gets a fresh workspace and port, so nothing left by one load can affect the
    // next.
    for (const std::string& name : demo.scriptNames()) {
        Workspace ws;
        ws.Folder = demo.folder();
        RecordingPort port;
        FUZZ_CHECK(loadScriptAt(ws, port, std::string(OldFolder) + name).complete(),
                   "a script of old/ no longer loads to its end");
    }
}

} // namespace velmora::fuzz
