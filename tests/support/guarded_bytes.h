#pragma once

// A copy of some bytes that ends right at an unreadable page, so that a reader that
// steps past the end of a file crashes the test instead of reading what lies behind.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/byte_cursor.h"

namespace velmora::testing {

class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    [[nodiscard]] Bytes bytes() const { return {data_, size_}; }

private:
    uint8_t* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace velmora::testing
