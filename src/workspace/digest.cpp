#include "workspace/digest.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <openssl/evp.h>

#include <memory>

namespace velmora {

namespace {

const EVP_MD* digestMethod(DigestKind kind)
{
    // Fetched once for the process: libcrypto would look each up by name, under its
    // locks, for every phrase.
    static EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return kind == DigestKind::Sha1 ? sha1 : sha256;
}

} // namespace

std::string digestOf(DigestKind kind, std::string_view bytes)
{
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                                       EVP_MD_CTX_free);
    const EVP_MD* method = digestMethod(kind);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (method && context && EVP_DigestInit_ex2(context.get(), method, nullptr) == 1 &&
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
        EVP_DigestFinal_ex(context.get(), digest, &size) == 1)
        return std::string(reinterpret_cast<const char*>(digest), size);
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    kind == DigestKind::Sha1 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256)
        .toStdString();
}

} // namespace velmora
