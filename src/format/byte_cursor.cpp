/*
 * Holds the steps that move the cursor without returning a value, and the recording of a failure,
 * which keeps the first one and ignores later ones.
 */
#include "format/byte_cursor.h"

#include <cstring>

namespace velmora {

void ByteCursor::fail(uint32_t offset, const char* what)
{
    if (failed_)
        return;
    failed_ = true;
    failedAt_ = offset;
    failedWhat_ = what;
}

void ByteCursor::skipName(const char* what)
{
    if (failed_)
        return;
    const uint8_t* begin = bytes_.data() + position_;
    const void* zero = std::memchr(begin, 0, bytes_.size() - position_);
    if (zero == nullptr) {
        fail(uint32_t(bytes_.size()), what);
        return;
    }
    position_ += uint32_t(static_cast<const uint8_t*>(zero) - begin) + 1;
}

void ByteCursor::skip(uint32_t count, const char* what)
{
    // With 10 bytes and position 8, skip(3) fails at offset 10 and the position stays 8.
    if (!has(count)) {
        fail(uint32_t(bytes_.size()), what);
        return;
    }
    position_ += count;
}

} // namespace velmora
