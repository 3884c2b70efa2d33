#include "workspace/digest.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <openssl/evp.h>

namespace velmora {

namespace {

struct DigestMethods {
    EVP_MD* sha1 = nullptr;
    EVP_MD* sha256 = nullptr;
};

// Fetched once, as the program starts on its first thread, and kept for the program:
// libcrypto would look each up by name, under its locks, for every phrase. And
// libcrypto sets itself up on the thread that first calls it, keeping state of that
// thread which a pool's thread, ending as the program ends, could leave unfreed.
const DigestMethods Methods{EVP_MD_fetch(nullptr, "SHA1", nullptr), EVP_MD_fetch(nullptr, "SHA256", nullptr)};

} // namespace

std::string digestOf(DigestKind kind, std::string_view bytes)
{
    const EVP_MD* method = kind == DigestKind::Sha1 ? Methods.sha1 : Methods.sha256;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (method && EVP_Digest(bytes.data(), bytes.size(), digest, &size, method, nullptr) == 1)
        return std::string(reinterpret_cast<const char*>(digest), size);
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    kind == DigestKind::Sha1 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256)
        .toStdString();
}

} // namespace velmora
