#include "project/file_signature.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

FolderSignatures::FolderSignatures(const std::string& folder)
    : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{}

FolderSignatures::~FolderSignatures()
{
    if (folder_ >= 0)
        close(folder_);
}

std::optional<FileSignature> FolderSignatures::of(const std::string& name) const
{
    struct stat file;
    if (folder_ < 0 || fstatat(folder_, name.c_str(), &file, 0) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    return FileSignature{int64_t(file.st_size), int64_t(file.st_mtim.tv_sec) * 1'000'000'000 + file.st_mtim.tv_nsec};
}

std::string contentHash(std::span<const uint8_t> bytes)
{
    // An import hashes every script it saves: libcrypto's SHA-1 is several times Qt's,
    // which stays for a libcrypto that will not give it.
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()), &size, EVP_sha1(),
                   nullptr) == 1 &&
        size == SHA_DIGEST_LENGTH)
        return digest;
    return QCryptographicHash::hash(
               QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
               QCryptographicHash::Sha1)
        .toStdString();
}

} // namespace velmora
