#include "workspace/script_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>
#include <mutex>

#include "workspace/commit_point.h"
#include "workspace/workspace.h"

namespace velmora {

namespace {

QString qPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

FileError fileError(const std::string& path, const QFileDevice& file)
{
    return {path, file.errorString().toStdString()};
}

constexpr qsizetype TemporaryRandom = 6;

// QSaveFile names its temporary file as the target, a dot and six letters or digits,
// where the system cannot give it one without a name. A write killed before its commit
// leaves that file behind; once the target is written with bytes that hold all of it,
// it holds nothing the target does not, and goes. A file someone keeps under such a
// name holds other bytes, and stays.
bool isTemporaryName(const QString& name, const QString& target)
{
    if (name.size() != target.size() + 1 + TemporaryRandom || !name.startsWith(target + '.'))
        return false;
    for (const QChar c : name.right(TemporaryRandom)) {
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Whether the file `part` holds no more than the first bytes of the file `whole`.
bool isBeginningOf(const QString& part, const QString& whole)
{
    QFile partFile(part);
    QFile wholeFile(whole);
    if (!partFile.open(QIODevice::ReadOnly) || !wholeFile.open(QIODevice::ReadOnly) ||
        partFile.size() > wholeFile.size())
        return false;
    constexpr qint64 Chunk = qint64(1) << 20;
    while (!partFile.atEnd()) {
        const QByteArray bytes = partFile.read(Chunk);
        if (bytes.isEmpty() || wholeFile.read(bytes.size()) != bytes)
            return false;
    }
    return true;
}

// The names of the temporary files each folder held when this process first wrote
// into it, by their target's name. A write killed before its commit leaves its file
// behind in an earlier run; the files of this run's own writes are gone once each
// write is over. So a folder is listed once, not at every write into it: a game of a
// thousand scripts saved one by one would list a thousand names a thousand times.
class LeftTemporaries {
public:
    // The names left beside `target` (its absolute path) when its folder was first listed.
    std::vector<QString> of(const QFileInfo& target)
    {
        const std::lock_guard lock(mutex_);
        const QString folder = target.absolutePath();
        auto listed = folders_.find(folder);
        if (listed == folders_.end()) {
            listed = folders_.emplace(folder, std::map<QString, std::vector<QString>>()).first;
            const QDir dir(folder, {}, QDir::Unsorted, QDir::Files | QDir::NoSymLinks);
            for (const QString& name : dir.entryList()) {
                constexpr qsizetype Suffix = 1 + TemporaryRandom;
                if (name.size() > Suffix && isTemporaryName(name, name.left(name.size() - Suffix)))
                    listed->second[name.left(name.size() - Suffix)].push_back(name);
            }
        }
        const auto left = listed->second.find(target.fileName());
        return left == listed->second.end() ? std::vector<QString>() : left->second;
    }

    // The names left beside `target` were looked at: each is gone, or someone's to keep.
    void forget(const QFileInfo& target)
    {
        const std::lock_guard lock(mutex_);
        const auto listed = folders_.find(target.absolutePath());
        if (listed != folders_.end())
            listed->second.erase(target.fileName());
    }

private:
    std::mutex mutex_;
    std::map<QString, std::map<QString, std::vector<QString>>> folders_;
};

LeftTemporaries& leftTemporaries()
{
    static LeftTemporaries left;
    return left;
}

// Compared with the target as written, which a file given in parts no longer holds in
// memory.
void removeStaleTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const std::vector<QString> left = leftTemporaries().of(info);
    const QDir dir = info.absoluteDir();
    for (const QString& name : left) {
        if (!QFileInfo(dir.filePath(name)).isSymLink() && isBeginningOf(dir.filePath(name), target))
            QFile::remove(dir.filePath(name));
    }
    leftTemporaries().forget(info);
}

} // namespace

Result<std::vector<uint8_t>> readScriptFile(const std::string& path, const WorkspaceFolder& folder)
{
    const QFileInfo info(qPath(folder.path(path)));
    if (info.isDir())
        return FileError{path, "is a folder, not a script file"};
    QFile file(qPath(folder.path(path)));
    if (!file.open(QIODevice::ReadOnly))
        return fileError(path, file);
    const qint64 size = file.size();
    if (size == 0)
        return FileError{path, "the file is empty, so there is no script to load"};
    if (size > qint64(MaxScriptSize))
        return FileError{path, "the file has " + std::to_string(size) + " bytes, more than the " +
                                   std::to_string(MaxScriptSize) + " bytes a script can have"};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (file.read(reinterpret_cast<char*>(bytes.data()), size) != size)
        return fileError(path, file);
    return bytes;
}

std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                             const WorkspaceFolder& folder)
{
    AtomicFile file(path, folder);
    if (auto error = file.open())
        return error;
    if (auto error = file.write(bytes))
        return error;
    return file.commit();
}

AtomicFile::AtomicFile(const std::string& path, const WorkspaceFolder& folder)
    : path_(path), file_(std::make_unique<QSaveFile>(qPath(folder.path(path))))
{}

// QSaveFile removes its temporary file when it is dropped before its commit.
AtomicFile::~AtomicFile() = default;

std::optional<FileError> AtomicFile::open()
{
    if (!file_->open(QIODevice::WriteOnly))
        return fileError(path_, *file_);
    return std::nullopt;
}

std::optional<FileError> AtomicFile::write(std::span<const uint8_t> bytes)
{
    if (file_->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size()))
        return std::nullopt;
    FileError error = fileError(path_, *file_);
    file_->cancelWriting();
    return error;
}

std::optional<FileError> AtomicFile::commit()
{
    // The bytes are flushed here, where a failure is seen: commit() flushes them only
    // while closing, ignores an error there (a full disk), and renames the short file
    // over the target.
    if (!file_->flush()) {
        FileError error = fileError(path_, *file_);
        file_->cancelWriting();
        return error;
    }
    passCommitPoint(CommitKind::File, CommitSide::Before, path_);
    if (!file_->commit())
        return fileError(path_, *file_);
    passCommitPoint(CommitKind::File, CommitSide::After, path_);
    removeStaleTemporaries(file_->fileName());
    return std::nullopt;
}

std::optional<FileError> writeTextLines(const std::string& path, const std::vector<std::string>& lines,
                                        const WorkspaceFolder& folder)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return writeFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, folder);
}

std::optional<FileError> ensureFolder(const std::string& path, const WorkspaceFolder& folder)
{
    if (QDir().mkpath(qPath(folder.path(path))))
        return std::nullopt;
    return FileError{path, "the folder could not be created"};
}

} // namespace velmora
