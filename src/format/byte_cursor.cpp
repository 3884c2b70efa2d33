#include "format/byte_cursor.h"

namespace velmora {

bool ByteCursor::has(uint32_t count) const
{
    return !failed_ && uint64_t(position_) + count <= bytes_.size();
}

void ByteCursor::fail(uint32_t offset, const char* what)
{
    if (failed_)
        return;
    failed_ = true;
    damage_ = {offset, what};
}

uint8_t ByteCursor::byte(const char* what)
{
    if (!has(1)) {
        fail(position_, what);
        return 0;
    }
    return bytes_[position_++];
}

uint16_t ByteCursor::word(const char* what)
{
    if (!has(2)) {
        fail(position_, what);
        return 0;
    }
    uint16_t value = wordAt(bytes_, position_);
    position_ += 2;
    return value;
}

std::string ByteCursor::name(const char* what)
{
    if (failed_)
        return {};
    for (uint32_t end = position_; end < bytes_.size(); ++end) {
        if (bytes_[end] == 0) {
            std::string text(bytes_.begin() + position_, bytes_.begin() + end);
            position_ = end + 1;
            return text;
        }
    }
    fail(uint32_t(bytes_.size()), what);
    return {};
}

void ByteCursor::skip(uint32_t count, const char* what)
{
    if (!has(count)) {
        fail(uint32_t(bytes_.size()), what);
        return;
    }
    position_ += count;
}

} // namespace velmora
