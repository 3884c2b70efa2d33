// The TMX reader on arbitrary bytes, and what it yields taken into a scratch copy of
// the demo workspace as a memory's suggestions would be: each pair becomes an entry
// for the demo phrase whose original is its source (or, where none is, for a phrase
// chosen by its place, which import must find stale), imported as an exchange file's
// entries are (demo_import.h).

#include <cstddef>
#include <cstdint>
#include <map>

#include "demo_import.h"
#include "exchange/phrase_export.h"
#include "exchange/tmx_file.h"
#include "fuzz_check.h"
#include "scratch_demo.h"
#include "workspace/file_names.h"

namespace {

using namespace velmora;

// The demo's phrases as export writes them, each held against its original.
const std::vector<ExchangeEntry>& demoEntries()
{
    static const std::vector<ExchangeEntry> entries = [] {
        const fuzz::ScratchDemo& demo = fuzz::ScratchDemo::get();
        demo.reset();
        ExportResult exported =
            exportScripts(scriptsOfFolder(std::string(OldFolder), demo.folder()), false, demo.folder());
        FUZZ_CHECK(!exported.entries.empty(), "the demo has no phrases");
        return exported.entries;
    }();
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Result<std::vector<MemoryPair>> read = readTmx(file, "team.tmx", "tm/team.tmx");
    if (!read.ok())
        return 0;
    const std::vector<ExchangeEntry>& demo = demoEntries();
    std::map<QString, const ExchangeEntry*> bySource;
    for (const ExchangeEntry& entry : demo)
        bySource.emplace(entry.source, &entry);
    std::vector<ExchangeEntry> entries;
    for (const MemoryPair& pair : read.value()) {
        FUZZ_CHECK(!pair.target.isEmpty(), "a memory's pair without a translation");
        const auto found = bySource.find(pair.source);
        ExchangeEntry entry = found != bySource.end() ? *found->second : demo[entries.size() % demo.size()];
        entry.source = pair.source;
        entry.translation = pair.target;
        entry.atExport.clear(); // a memory records no phrase at export
        entries.push_back(std::move(entry));
    }
    fuzz::importIntoDemo(entries);
    return 0;
}
