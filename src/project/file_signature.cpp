#include "project/file_signature.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <chrono>
#include <filesystem>

namespace velmora {

std::optional<FileSignature> signatureOf(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(path);
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    const uintmax_t size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return FileSignature{int64_t(size),
                         std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count()};
}

std::string contentHash(std::span<const uint8_t> bytes)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), QCryptographicHash::Sha1);
    return digest.toStdString();
}

} // namespace velmora
