#pragma once

// What the tests of Save and Generate share: a script loaded as the editor loads it,
// a working directory of its own with old/ in it, and reading a file back whole.

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include "workspace/recording_port.h"
#include "workspace/workspace.h"

namespace velmora::testing {

struct LoadedForWrite {
    Workspace ws;
    RecordingPort port;
};

// Loads `image` as if it had been read from `path` (nothing is read from disk).
[[nodiscard]] LoadedForWrite loadForWrite(std::vector<uint8_t> image, const std::string& path = "old/t.ovl");

// Commits `text` to entry `index` as OK in the Edit Phrase dialog does.
void commitEntry(Workspace& ws, size_t index, const std::string& text);

// A fresh working directory with an empty old/, made current for the test's lifetime.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] QString path() const { return dir_.path(); }

private:
    QString previous_;
    QTemporaryDir dir_;
};

// The whole file; empty when it cannot be read.
[[nodiscard]] std::vector<uint8_t> readBack(const std::string& path);
[[nodiscard]] bool fileExists(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Where two images first differ, for a failure message; empty when they are equal.
[[nodiscard]] std::string firstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected);

// The script on disk at `path`, loaded with LoadScript.
[[nodiscard]] LoadedForWrite loadFromDisk(const std::string& path);

} // namespace velmora::testing
