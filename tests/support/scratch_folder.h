#pragma once

// A fresh working directory with old/ in it, made current for the life of the object,
// so that a test lists, loads, saves and generates in files of its own, as velmora
// works on ./old and ./new.

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora::testing {

class ScratchFolder {
public:
    // Whether new/ is made at once; the tests of Generate see it made on demand.
    enum class NewFolder { Made, Left };

    explicit ScratchFolder(NewFolder newFolder = NewFolder::Left);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Paths are relative to the working directory.
// The whole file; empty when it cannot be read.
[[nodiscard]] std::vector<uint8_t> readBack(const std::string& path);
[[nodiscard]] bool fileExists(const std::string& path);
// Every file of the folders, by path, to prove that nothing was written.
[[nodiscard]] std::map<std::string, std::vector<uint8_t>> filesIn(const std::vector<std::string>& folders);
// Replaces the file whole; throws when it cannot be written.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace velmora::testing
