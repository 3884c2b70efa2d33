// An original as the index keeps it, on arbitrary bytes read both ways: as a kept form,
// which is believed only as far as it holds together and then gives back what it
// read when written again; and as a script, whose original's form gives back the
// original itself.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "project/original_form.h"
#include "workspace/workspace.h"

namespace {

bool sameOriginal(const velmora::ScriptOriginal& a, const velmora::ScriptOriginal& b)
{
    return a.entries == b.entries && a.kinds == b.kinds && a.decoded == b.decoded && a.saved == b.saved &&
           a.hasLetters == b.hasLetters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<velmora::ScriptOriginal> read = velmora::originalOfForm(bytes)) {
        const std::optional<velmora::ScriptOriginal> again = velmora::originalOfForm(velmora::originalForm(*read));
        FUZZ_CHECK(again && sameOriginal(*again, *read), "a form read and written again reads otherwise");
    }
    if (size > velmora::MaxScriptSize)
        return 0;
    if (const std::optional<velmora::ScriptOriginal> made =
            velmora::originalOf(std::vector<uint8_t>(data, data + size))) {
        const std::optional<velmora::ScriptOriginal> kept = velmora::originalOfForm(velmora::originalForm(*made));
        FUZZ_CHECK(kept && sameOriginal(*kept, *made), "a script's original is kept otherwise than it was made");
    }
    return 0;
}
