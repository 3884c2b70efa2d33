#include "demo_import.h"

#include <set>
#include <string>

#include "exchange/translation_import.h"
#include "fuzz_check.h"
#include "scratch_demo.h"
#include "workspace/file_names.h"

namespace velmora::fuzz {

namespace {

// The scripts of old/ whose original the import kept: a second import holds their
// entries against it, where the first held them against no original at all, and may
// take entries that the first found stale (README, "What import checks").
std::set<std::string> originalsKeptBy(const DemoFiles& before, const DemoFiles& after)
{
    std::set<std::string> kept;
    for (const auto& [name, bytes] : after) {
        if (name.starts_with(OrigFolder) && !before.count(name))
            kept.insert(std::string(OldFolder) + name.substr(OrigFolder.size()));
    }
    return kept;
}

bool writtenBy(const ImportReport& report, const std::string& name)
{
    for (const ScriptImport& script : report.scripts) {
        if (std::string(OldFolder) + script.script.toStdString() == name && script.replaced > 0)
            return true;
    }
    return false;
}

} // namespace

void importIntoDemo(const std::vector<ExchangeEntry>& entries)
{
    const ScratchDemo& demo = ScratchDemo::get();
    demo.reset();
    const DemoFiles before = demo.files();
    const ImportReport report = importTranslations(entries, false, demo.folder());
    const DemoFiles after = demo.files();
    for (const auto& [name, bytes] : before) {
        if (!name.starts_with(OldFolder))
            continue;
        const auto file = after.find(name);
        FUZZ_CHECK(file != after.end(), "import removed a script of old/");
        FUZZ_CHECK(writtenBy(report, name) || file->second == bytes,
                   "import changed a script it reports as not written");
    }
    checkScriptsLoad(demo);
    if (after == before)
        return;
    const std::set<std::string> newOriginals = originalsKeptBy(before, after);
    (void)importTranslations(entries, false, demo.folder());
    const DemoFiles again = demo.files();
    for (const auto& [name, bytes] : after) {
        if (name.starts_with(OldFolder) && !newOriginals.count(name))
            FUZZ_CHECK(again.at(name) == bytes, "the same entries imported again changed a script");
    }
}

} // namespace velmora::fuzz
