#pragma once

// SHA digests of bytes, which the index takes of every file it keeps and export of
// every phrase it writes: libcrypto's, several times as fast as Qt's, which stays for
// a libcrypto that will not give them.

#include <string>
#include <string_view>

namespace velmora {

enum class DigestKind { Sha1, Sha256 };

// The digest's bytes: 20 of SHA-1, 32 of SHA-256.
[[nodiscard]] std::string digestOf(DigestKind kind, std::string_view bytes);

} // namespace velmora
