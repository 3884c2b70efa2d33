#include "demo_import.h"

#include "exchange/translation_import.h"
#include "fuzz_check.h"
#include "scratch_demo.h"
#include "workspace/file_names.h"

namespace velmora::fuzz {

namespace {

int replacedIn(const ImportReport& report)
{
    int replaced = 0;
    for (const ScriptImport& script : report.scripts)
        replaced += script.replaced;
    return replaced;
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
        bool written = false;
        for (const ScriptImport& script : report.scripts)
            written = written || (std::string(OldFolder) + script.script.toStdString() == name && script.replaced > 0);
        FUZZ_CHECK(written || file->second == bytes, "import changed a script it reports as not written");
    }
    checkScriptsLoad(demo);
    if (replacedIn(report) == 0)
        return;
    const ImportReport again = importTranslations(entries, false, demo.folder());
    FUZZ_CHECK(replacedIn(again) == 0 && demo.files() == after, "the same entries imported again changed a script");
}

} // namespace velmora::fuzz
