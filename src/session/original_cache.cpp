/*
 * Reads orig/NAME on each call and gives back the original made from it, making it anew only when
 * the bytes differ from those remembered under that name. The outdated marks are then laid on a
 * copy.
 */
#include "session/original_cache.h"

#include "session/original_keeper.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"

namespace velmora {

std::shared_ptr<const ScriptOriginal> OriginalCache::read(const std::string& name, const WorkspaceFolder& folder)
{
    if (!isPlainFileName(name))
        return nullptr;
    Result<std::vector<uint8_t>> image = readScriptFile(originalPath(name), folder);
    if (!image.ok()) {
        read_.erase(name);
        return nullptr;
    }
    const auto known = read_.find(name);
    std::shared_ptr<const ScriptOriginal> original;
    if (known != read_.end() && known->second.image == image.value()) {
        original = known->second.original;
    } else {
        std::optional<ScriptOriginal> made = originalOf(image.value());
        // A failed making is remembered as null, so the same bytes are not tried again on the next
        // read.
        Read& entry = read_[name];
        entry.image = std::move(image.value());
        entry.original = made ? std::make_shared<const ScriptOriginal>(std::move(*made)) : nullptr;
        original = entry.original;
    }
    // The marks are a small file of their own, read afresh each time.
    OutdatedMarks marks = readOutdatedMarks(name, folder);
    if (!original || marks.empty())
        return original;
    // Copied because earlier callers share the remembered original, which must stay free of these
    // marks.
    auto marked = std::make_shared<ScriptOriginal>(*original);
    marked->outdated = std::move(marks);
    return marked;
}

} // namespace velmora
