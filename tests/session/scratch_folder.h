#pragma once

// A fresh working directory with old/ and new/, made current for the life of the
// object, so that a test lists, saves and generates in files of its own.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

class ScratchFolder {
public:
    ScratchFolder() : previous_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath("old");
        QDir(dir_.path()).mkpath("new");
        QDir::setCurrent(dir_.path());
    }
    ~ScratchFolder() { QDir::setCurrent(previous_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes `bytes` to `path`, relative to the folder.
    static void write(const QString& path, const std::vector<uint8_t>& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    [[nodiscard]] static std::vector<uint8_t> read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return {bytes.begin(), bytes.end()};
    }

    [[nodiscard]] static bool exists(const QString& path) { return QFile::exists(path); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace velmora::testing
