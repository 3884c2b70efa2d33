#pragma once

// What the index keeps of a file to tell whether it changed: its size and modification
// time, read without opening it, and a hash of its bytes for when those two changed.
// A file whose size or time changed but whose hash did not holds the same bytes (a copy
// over it, a touch), and nothing of it is worked out again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora {

struct FileSignature {
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds since the epoch, as fine as the file system keeps them

    bool operator==(const FileSignature&) const = default;
};

// The signatures of the files of one folder. The folder is opened once and each file
// looked up in it, one system call per file: the editor's file list asks for two
// thousand of them at a time.
class FolderSignatures {
public:
    // `folder` with or without its closing "/"; a folder that cannot be opened has no files.
    explicit FolderSignatures(const std::string& folder);
    ~FolderSignatures();
    FolderSignatures(const FolderSignatures&) = delete;
    FolderSignatures& operator=(const FolderSignatures&) = delete;

    // Nothing when `name` is no regular file of the folder.
    [[nodiscard]] std::optional<FileSignature> of(const std::string& name) const;

private:
    int folder_ = -1;
};

// The SHA-1 of the bytes: twenty bytes, for the index to compare, never to trust.
[[nodiscard]] std::string contentHash(std::span<const uint8_t> bytes);

} // namespace velmora
