/*
 * Reads scripts from, and writes results to, either a named file or a standard stream, chosen by
 * whether the argument is "-". Input from both sources ends in the same LoadResult, so callers
 * handle a refusal in one way. Output goes through OutputArgument in the order open, write as
 * often as needed, finish; writeOutputArgument is that sequence for bytes already complete.
 * StandardOutputFile builds on it by reading a finished temporary file back and sending it to "-".
 */
#include "cli/file_arguments.h"

#include <QFile>

#include <cstdio>

#include "workspace/script_file.h"

namespace velmora {

Result<QByteArray> readStandardInput(qint64 limit)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return FileError{StandardInputName, input.errorString().toStdString()};
    // One byte more than the limit is asked for, so that too much input can be told from just
    // enough: with a limit of 10, a stream of 10 bytes gives 10 and passes, while a longer one
    // gives 11 and is refused without being read to its end.
    QByteArray bytes = input.read(limit + 1);
    if (input.error() != QFileDevice::NoError)
        return FileError{StandardInputName, input.errorString().toStdString()};
    if (bytes.size() > limit)
        return FileError{StandardInputName, "more than " + std::to_string(limit) + " bytes"};
    return bytes;
}

namespace {

LoadResult loadStandardInput(Workspace& ws, RecordingPort& port, const QString& file, const LoadOptions& options)
{
    Result<QByteArray> input = readStandardInput(qint64(MaxScriptSize));
    // Empty input becomes an error here, so it takes the same refusal path as a failed read.
    if (input.ok() && input.value().isEmpty())
        input = FileError{StandardInputName, "nothing came, so there is no script to load"};
    if (!input.ok()) {
        LoadResult refused;
        refused.outcome = LoadOutcome::Unreadable;
        refused.unreadable = "Cannot load " + input.error().message();
        // The port gets the message here; loadScriptArgument prints the same text to standard
        // error.
        port.showMessage(refused.unreadable);
        return refused;
    }
    // A name that forms no file name: FileStem of it is empty, so no trace file is written.
    ws.CurrentPath = file.toStdString();
    const QByteArray& bytes = input.value();
    return LoadImage(ws, port, std::vector<uint8_t>(bytes.begin(), bytes.end()), options);
}

} // namespace

LoadResult loadScriptArgument(Workspace& ws, RecordingPort& port, const WorkspaceFolder& folder, const QString& file,
                              const LoadOptions& options)
{
    // Set before the load, since both kinds of load are given only the workspace and not the
    // folder.
    ws.Folder = folder;
    LoadResult result = isStandardStream(file) ? loadStandardInput(ws, port, file, options)
                                               : loadScriptAt(ws, port, file.toStdString(), options);
    if (result.outcome == LoadOutcome::Unreadable)
        std::fprintf(stderr, "velmora: %s\n", result.unreadable.c_str());
    return result;
}

std::optional<std::string> writeOutputArgument(const QString& output, const QByteArray& bytes,
                                               const WorkspaceFolder& folder)
{
    OutputArgument file(output, folder);
    // A failed step returns at once, so finish() is reached only after every byte was accepted.
    if (auto error = file.open())
        return error;
    if (auto error = file.write({bytes.constData(), size_t(bytes.size())}))
        return error;
    return file.finish();
}

OutputArgument::OutputArgument(const QString& output, const WorkspaceFolder& folder)
{
    // An empty file_ is what sends the later calls to standard output.
    if (!isStandardStream(output))
        file_.emplace(output.toLocal8Bit().toStdString(), folder);
}

std::optional<std::string> OutputArgument::open()
{
    if (file_) {
        if (auto error = file_->open())
            return error->message();
    }
    return std::nullopt;
}

std::optional<std::string> OutputArgument::write(std::string_view bytes)
{
    if (file_) {
        if (auto error = file_->write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
            return error->message();
        return std::nullopt;
    }
    // A short count means failure; an empty part writes 0 of 0 and passes.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return "standard output: cannot write";
    return std::nullopt;
}

std::optional<std::string> OutputArgument::finish()
{
    if (file_) {
        if (auto error = file_->commit())
            return error->message();
        return std::nullopt;
    }
    // fwrite may only have filled the buffer, so an error such as a full disk can first show at
    // this flush.
    if (std::fflush(stdout) != 0)
        return "standard output: cannot write";
    return std::nullopt;
}

std::string StandardOutputFile::pathOf(const QString& name) const
{
    return folder_.isValid() ? folder_.filePath(name).toLocal8Bit().toStdString() : std::string();
}

std::optional<std::string> StandardOutputFile::send() const
{
    // The command must have finished writing the file before this, as its bytes are read back
    // whole.
    QFile file(folder_.filePath(name_));
    if (!file.open(QIODevice::ReadOnly))
        return "cannot read the output back: " + file.errorString().toStdString();
    return writeOutputArgument(QStringLiteral("-"), file.readAll());
}

} // namespace velmora
