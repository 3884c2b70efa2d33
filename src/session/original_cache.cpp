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
    if (known != read_.end() && known->second.image == image.value())
        return known->second.original;
    std::optional<ScriptOriginal> original = originalOf(image.value());
    Read& entry = read_[name];
    entry.image = std::move(image.value());
    entry.original = original ? std::make_shared<const ScriptOriginal>(std::move(*original)) : nullptr;
    return entry.original;
}

} // namespace velmora
