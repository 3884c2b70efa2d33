// The hash the index keeps of a file's bytes: SHA-1, the same for every build, since
// velmora.db outlives the velmora that wrote it.

#include <gtest/gtest.h>

#include <string_view>

#include "project/file_signature.h"

namespace velmora {
namespace {

std::string hex(const std::string& bytes)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes) {
        text += Digits[uint8_t(byte) >> 4];
        text += Digits[uint8_t(byte) & 0x0F];
    }
    return text;
}

TEST(ContentHash, IsTheSha1OfTheBytes)
{
    const struct {
        std::string_view bytes;
        std::string_view sha1;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(hex(contentHash({data, c.bytes.size()})), c.sha1) << c.bytes;
    }
}

} // namespace
} // namespace velmora
