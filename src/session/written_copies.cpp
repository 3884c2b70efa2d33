#include "session/written_copies.h"

#include "workspace/script_file.h"

namespace velmora {

bool WrittenCopies::changedElsewhere(const std::string& path, const std::vector<uint8_t>& copy,
                                     const WorkspaceFolder& folder) const
{
    // A file that cannot be read is no one's work to lose here; the write says why it fails.
    Result<std::vector<uint8_t>> onDisk = readScriptFile(path, folder);
    if (!onDisk.ok() || onDisk.value() == copy)
        return false;
    const auto written = written_.find(path);
    return written == written_.end() || written->second != onDisk.value();
}

void WrittenCopies::remember(const std::string& path, std::vector<uint8_t> copy)
{
    written_[path] = std::move(copy);
}

} // namespace velmora
