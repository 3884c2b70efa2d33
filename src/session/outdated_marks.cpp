/*
 * Keeps a script's outdated marks in a JSON file and drops those that no longer hold. Marks pass
 * through plain bytes both ways, and their texts cross JSON one character per byte, so 8-bit text
 * comes back unchanged whatever its code page. After a Save, keepHoldingMarks reads the file,
 * sifts the marks against the phrases and the settled indexes, and writes only if some went.
 */
#include "session/outdated_marks.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "format/phrase_entry.h"
#include "workspace/script_file.h"

namespace velmora {

namespace {

// A marks file of a whole script's phrases stays far below this.
constexpr qint64 LargestMarksFile = 64 * 1024 * 1024;

QString qPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

// 8-bit text as JSON holds it: each byte b as the character U+00bb.
QString jsonText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// Undoes jsonText: the byte 0xE0 was stored as U+00E0 and becomes 0xE0 again. A character above
// U+00FF has no such byte and toLatin1 would lose it, so the whole value is refused.
std::optional<std::string> bytesOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
    }
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

std::string outdatedMarksPath(std::string_view name)
{
    return std::string(PreviousFolder) + std::string(name) + ".json";
}

std::vector<uint8_t> outdatedMarksBytes(const OutdatedMarks& marks)
{
    // The map runs by rising index, so equal marks give equal bytes.
    QJsonArray list;
    for (const auto& [index, mark] : marks) {
        list.append(QJsonObject{{"index", qint64(index)},
                                {"earlier", jsonText(mark.earlier)},
                                {"translation", jsonText(mark.translation)}});
    }
    const QByteArray json = QJsonDocument(QJsonObject{{"outdated", list}}).toJson(QJsonDocument::Indented);
    return {json.begin(), json.end()};
}

OutdatedMarks outdatedMarksOf(std::span<const uint8_t> bytes)
{
    OutdatedMarks marks;
    const QJsonDocument json =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // Bytes that do not parse, or hold no "outdated" array, give an empty array here and so no
    // marks.
    for (const QJsonValue& value : json.object().value("outdated").toArray()) {
        const QJsonObject mark = value.toObject();
        // A missing or fractional index becomes -1, which skips this mark alone; the others still
        // count.
        const qint64 index = mark.value("index").toInteger(-1);
        std::optional<std::string> earlier = bytesOf(mark.value("earlier"));
        std::optional<std::string> translation = bytesOf(mark.value("translation"));
        if (index < 0 || !earlier || !translation)
            continue;
        // Of two marks with the same index the later one stays.
        marks[size_t(index)] = {std::move(*earlier), std::move(*translation)};
    }
    return marks;
}

Result<std::vector<uint8_t>> readOutdatedMarksFile(const std::string& name, const WorkspaceFolder& folder)
{
    const std::string path = outdatedMarksPath(name);
    QFile file(qPath(folder.path(path)));
    // No file is a success with no bytes, which keeps a script without marks apart from one whose
    // marks cannot be read.
    if (!file.exists())
        return std::vector<uint8_t>();
    // Asked before readAll, so an oversized file is never taken into memory; one of exactly 64 MiB
    // is still read.
    if (file.size() > LargestMarksFile)
        return FileError{path, "the file is too large to hold the marks of one script"};
    if (!file.open(QIODevice::ReadOnly))
        return FileError{path, file.errorString().toStdString()};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

OutdatedMarks readOutdatedMarks(const std::string& name, const WorkspaceFolder& folder)
{
    Result<std::vector<uint8_t>> bytes = readOutdatedMarksFile(name, folder);
    // With an unreadable file keepHoldingMarks starts from no marks, finds nothing to drop and
    // leaves the file as it is.
    return bytes.ok() ? outdatedMarksOf(bytes.value()) : OutdatedMarks{};
}

std::optional<FileError> writeOutdatedMarks(const std::string& name, const OutdatedMarks& marks,
                                            const WorkspaceFolder& folder)
{
    const std::string path = outdatedMarksPath(name);
    if (marks.empty()) {
        QFile file(qPath(folder.path(path)));
        // A file already gone is fine, but one that cannot be removed is an error, since its old
        // marks would be read again.
        if (file.exists() && !file.remove())
            return FileError{path, file.errorString().toStdString()};
        return std::nullopt;
    }
    if (auto error = ensureFolder(std::string(PreviousFolder), folder))
        return error;
    return writeFileAtomically(path, outdatedMarksBytes(marks), folder);
}

OutdatedMarks marksStillHolding(const OutdatedMarks& marks, const std::vector<std::string>& entries)
{
    OutdatedMarks holding;
    for (const auto& [index, mark] : marks) {
        // The index comes from a file and may lie past the list: with 10 entries a mark for index
        // 12 is dropped. The entry's prefix is taken off because the mark holds the text without
        // it.
        if (index < entries.size() && entryText(entries[index]) == mark.translation)
            holding.emplace(index, mark);
    }
    return holding;
}

std::optional<FileError> keepHoldingMarks(const std::string& name, const std::vector<std::string>& entries,
                                          const std::set<size_t>& settled, const WorkspaceFolder& folder)
{
    const OutdatedMarks marks = readOutdatedMarks(name, folder);
    OutdatedMarks holding = marksStillHolding(marks, entries);
    // A confirmed phrase still holds its translation word for word, so the comparison above keeps
    // its mark and only this removes it.
    for (size_t index : settled)
        holding.erase(index);
    if (holding == marks)
        return std::nullopt;
    return writeOutdatedMarks(name, holding, folder);
}

} // namespace velmora
