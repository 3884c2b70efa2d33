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
    int64_t modified = 0; // in nanoseconds of the file system's clock, as fine as it keeps them

    bool operator==(const FileSignature&) const = default;
};

// Nothing when the path names no regular file.
[[nodiscard]] std::optional<FileSignature> signatureOf(const std::string& path);

// The SHA-1 of the bytes: twenty bytes, for the index to compare, never to trust.
[[nodiscard]] std::string contentHash(std::span<const uint8_t> bytes);

} // namespace velmora
