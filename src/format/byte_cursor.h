#pragma once

// A bounds-checked reader over a script's own bytes. Its failure is sticky: a read
// past the end fails, leaves the position where it was, records what was missing
// and where, and every later read fails too. Check ok() once after a structure.

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

using Bytes = std::span<const uint8_t>;

// A structure cut off by the end of the file, or an offset that points outside it.
struct Damage {
    uint32_t offset = 0; // where the missing byte or the bad offset stands
    std::string what;    // "name without its 0x00", ...
};

class ByteCursor {
public:
    ByteCursor(Bytes bytes, uint32_t position) : bytes_(bytes), position_(position) {}

    [[nodiscard]] uint8_t byte(const char* what);
    [[nodiscard]] uint16_t word(const char* what);
    // Steps over a zero-terminated string, its 0x00 included.
    void skipName(const char* what);
    void skip(uint32_t count, const char* what);

    [[nodiscard]] bool ok() const { return !failed_; }
    [[nodiscard]] Damage damage() const { return {failedAt_, failedWhat_}; }
    [[nodiscard]] uint32_t failedAt() const { return failedAt_; }
    [[nodiscard]] const char* failedWhat() const { return failedWhat_; }
    [[nodiscard]] uint32_t position() const { return position_; }

private:
    bool has(uint32_t count) const { return !failed_ && uint64_t(position_) + count <= bytes_.size(); }
    void fail(uint32_t offset, const char* what);

    Bytes bytes_;
    uint32_t position_;
    // Kept as a plain pointer: a cursor is made for every instruction of a walk.
    bool failed_ = false;
    uint32_t failedAt_ = 0;
    const char* failedWhat_ = "";
};

// W(x): the little-endian word at any offset, when both of its bytes are in the file.
[[nodiscard]] inline bool wordFits(Bytes bytes, uint32_t offset)
{
    return uint64_t(offset) + 2 <= bytes.size();
}

[[nodiscard]] inline uint16_t wordAt(Bytes bytes, uint32_t offset)
{
    return uint16_t(bytes[offset] | (bytes[offset + 1] << 8));
}

// The decoder reads every operand through these: they stay inline.
inline uint8_t ByteCursor::byte(const char* what)
{
    if (!has(1)) {
        fail(position_, what);
        return 0;
    }
    return bytes_[position_++];
}

inline uint16_t ByteCursor::word(const char* what)
{
    if (!has(2)) {
        fail(position_, what);
        return 0;
    }
    const uint16_t value = wordAt(bytes_, position_);
    position_ += 2;
    return value;
}

} // namespace velmora
