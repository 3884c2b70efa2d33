/*
 * Collects the translation pairs of the TMX files in tm/ into one list in name order; a file that
 * fails to open, read or parse adds one problem and no pairs, and the loop goes on with the next.
 */
#include "exchange/translation_memory.h"

#include <QDir>
#include <QFile>

#include "exchange/tmx_file.h"

namespace velmora {

TranslationMemory readMemories(const WorkspaceFolder& workspace)
{
    TranslationMemory memory;
    const QString folder = QString::fromLatin1(MemoryFolder.data(), qsizetype(MemoryFolder.size()));
    // The name filter ignores case by default, so "A.TMX" is taken too. A folder that does not
    // exist gives an empty list, and the loop below never runs.
    const QFileInfoList files =
        QDir(QString::fromLocal8Bit(workspace.path(MemoryFolder).c_str()))
            .entryInfoList({QStringLiteral("*.tmx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        // Named as the workspace sees it, wherever the workspace is.
        const std::string path = (folder + info.fileName()).toStdString();
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            memory.problems.push_back({path, file.errorString().toStdString()});
            continue;
        }
        const QByteArray bytes = file.readAll();
        // readAll() returns whatever it got before a failure, so the error is checked before a
        // cut-off file can reach the parser.
        if (file.error() != QFileDevice::NoError) {
            memory.problems.push_back({path, file.errorString().toStdString()});
            continue;
        }
        Result<std::vector<MemoryPair>> read = readTmx(bytes, info.fileName(), path);
        if (!read.ok()) {
            memory.problems.push_back(read.error());
            continue;
        }
        for (MemoryPair& pair : read.value())
            memory.pairs.push_back(std::move(pair));
    }
    return memory;
}

} // namespace velmora
