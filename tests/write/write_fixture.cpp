#include "write/write_fixture.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"

namespace velmora::testing {

LoadedForWrite loadForWrite(std::vector<uint8_t> image, const std::string& path)
{
    LoadedForWrite loaded;
    loaded.ws.CurrentPath = path;
    (void)LoadImage(loaded.ws, loaded.port, std::move(image));
    return loaded;
}

void commitEntry(Workspace& ws, size_t index, const std::string& text)
{
    (void)CommitPhrase(ws, index, text);
}

ScratchFolder::ScratchFolder() : previous_(QDir::currentPath())
{
    if (!dir_.isValid() || !QDir(dir_.path()).mkdir("old") || !QDir::setCurrent(dir_.path()))
        throw std::runtime_error("cannot make a scratch working directory");
}

ScratchFolder::~ScratchFolder()
{
    QDir::setCurrent(previous_);
}

std::vector<uint8_t> readBack(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

bool fileExists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + path);
}

std::string firstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected)
{
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    if (at == actual.size() && at == expected.size())
        return {};
    auto byteAt = [at](const std::vector<uint8_t>& bytes) {
        return at < bytes.size() ? std::to_string(bytes[at]) : std::string("end");
    };
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at) + ": " + byteAt(actual) + " for " + byteAt(expected);
}

LoadedForWrite loadFromDisk(const std::string& path)
{
    LoadedForWrite loaded;
    loaded.ws.CurrentPath = path;
    LoadScript(loaded.ws, loaded.port);
    return loaded;
}

} // namespace velmora::testing
