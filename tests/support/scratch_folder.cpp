/*
 * Gives a test a temporary working directory and the means to write, read and list files there.
 * The object changes the current directory of the whole process, which the relative paths of the
 * free functions then resolve against, so it has to outlive their use. Nested objects must end in
 * reverse order for each to restore the right directory.
 */
#include "support/scratch_folder.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace velmora::testing {

ScratchFolder::ScratchFolder(NewFolder newFolder) : previous_(QDir::currentPath())
{
    const QDir dir(dir_.path());
    // The switch of directory comes last, so a failure throws with the old directory still
    // current; the destructor does not run then.
    if (!dir_.isValid() || !dir.mkdir("old") || (newFolder == NewFolder::Made && !dir.mkdir("new")) ||
        !QDir::setCurrent(dir_.path()))
        throw std::runtime_error("cannot make a scratch working directory");
}

ScratchFolder::~ScratchFolder()
{
    // Leaves the folder before dir_, destroyed after this body, removes it.
    QDir::setCurrent(previous_);
}

std::map<std::string, std::vector<uint8_t>> filesIn(const std::vector<std::string>& folders)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& folder : folders) {
        for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files)) {
            const std::string path = folder + "/" + name.toStdString();
            files[path] = readBack(path);
        }
    }
    return files;
}

std::vector<uint8_t> readBack(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // An unreadable file and an empty one look alike here; fileExists tells a missing file from an
    // empty one.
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + path);
}

} // namespace velmora::testing
