#include "workspace/digest.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace velmora {
namespace {

// The standard's own vectors: the index's hashes and the exchange files' fingerprints
// are kept in files, so another library must give the same bytes.
TEST(Digest, IsTheShaOfTheBytes)
{
    const struct {
        DigestKind kind;
        std::string_view bytes;
        std::string_view digest;
    } cases[] = {
        {DigestKind::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestKind::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {DigestKind::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {DigestKind::Sha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        const std::string digest = digestOf(c.kind, c.bytes);
        EXPECT_EQ(QByteArray(digest.data(), qsizetype(digest.size())).toHex().toStdString(), c.digest) << c.bytes;
    }
}

} // namespace
} // namespace velmora
