/*
 * Places a copy of the bytes so that its end meets a page with no access. With pages of 4096, 5000
 * bytes take two data pages and a guard page, and the copy starts at 8192 - 5000 = 3192. Empty
 * input maps the guard alone, so reading even one byte faults.
 */
#include "support/guarded_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace velmora::testing {

GuardedBytes::GuardedBytes(const std::vector<uint8_t>& bytes) : size_(bytes.size())
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t dataPages = (bytes.size() + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    void* mapping = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::runtime_error("no memory for guarded bytes");
    mapping_ = static_cast<uint8_t*>(mapping);
    uint8_t* guard = mapping_ + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0)
        throw std::runtime_error("cannot protect the guard page");
    uint8_t* data = guard - bytes.size();
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    data_ = data;
}

GuardedBytes::~GuardedBytes()
{
    munmap(mapping_, mappingSize_);
}

} // namespace velmora::testing
