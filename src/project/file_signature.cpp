/*
 * Reads file sizes and times relative to one open folder, and hashes file contents.
 */
#include "project/file_signature.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "workspace/digest.h"

namespace velmora {

// A failed open leaves a negative descriptor, which of() and the destructor both test.
FolderSignatures::FolderSignatures(const std::string& folder)
    : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{}

FolderSignatures::~FolderSignatures()
{
    if (folder_ >= 0)
        close(folder_);
}

std::optional<FileSignature> FolderSignatures::of(const std::string& name) const
{
    struct stat file;
    // With flags 0 a symbolic link is followed, so a link to a regular file counts as one.
    if (folder_ < 0 || fstatat(folder_, name.c_str(), &file, 0) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    // 5 s and 7 ns become 5000000007.
    return FileSignature{int64_t(file.st_size), int64_t(file.st_mtim.tv_sec) * 1'000'000'000 + file.st_mtim.tv_nsec};
}

std::string contentHash(std::span<const uint8_t> bytes)
{
    return digestOf(DigestKind::Sha1, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace velmora
