#include "exchange/exchange_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

#include "format/hex_text.h"
#include "format/windows1251.h"

namespace velmora {

namespace {

bool isUtf8(const QByteArray& charset)
{
    return charset.compare("UTF-8", Qt::CaseInsensitive) == 0 || charset.compare("UTF8", Qt::CaseInsensitive) == 0;
}

} // namespace

ExchangeFormat exchangeFormatOf(const QString& path, const QByteArray& file)
{
    const std::string suffix = QFileInfo(path).suffix().toLower().toStdString();
    for (const ExchangeFormatRow& row : exchangeFormats()) {
        if (!suffix.empty() && std::find(row.endings.begin(), row.endings.end(), suffix) != row.endings.end())
            return row.format;
    }
    // A CSV file begins with its column names, one that names the phrase or its source
    // among them; a PO file with a comment or a keyword.
    QByteArray start = file.left(256);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    const QByteArray firstLine = start.left(start.indexOf('\n')).trimmed().toLower();
    static const QRegularExpression column(
        QStringLiteral("(^|[,;\t])\"?(location|context|script|source)\"?([,;\t]|$)"));
    if (firstLine.startsWith('#') || firstLine.startsWith("msg"))
        return ExchangeFormat::Po;
    return column.match(QString::fromUtf8(firstLine)).hasMatch() ? ExchangeFormat::Csv : ExchangeFormat::Po;
}

QByteArray writeExchangeFile(const std::vector<ExchangeEntry>& entries, ExchangeFormat format, const QDateTime& created)
{
    return exchangeFormatRow(format).write(entries, created);
}

Result<ExchangeContent> readExchangeFile(const QString& path, const WorkspaceFolder& folder)
{
    QFile file(QString::fromLocal8Bit(folder.path(path.toLocal8Bit().toStdString()).c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return FileError{path.toStdString(), file.errorString().toStdString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileError{path.toStdString(), file.errorString().toStdString()};
    return readExchangeBytes(bytes, path);
}

QStringList exchangeFilesOfFolder(const QString& folder, const WorkspaceFolder& workspace)
{
    const QDir dir(QString::fromLocal8Bit(workspace.path(folder.toLocal8Bit().toStdString()).c_str()));
    // Name filters match without regard to case; a file that cannot be read is listed
    // and refused as it is read.
    QStringList names = dir.entryList({QStringLiteral("*.po"), QStringLiteral("*.csv")}, QDir::Files);
    // The order of the names' characters, whatever the locale.
    std::sort(names.begin(), names.end());
    const QString prefix = folder.endsWith(QChar('/')) ? folder : folder + QChar('/');
    for (QString& name : names)
        name.prepend(prefix);
    return names;
}

Result<ExchangeContent> readExchangeBytes(const QByteArray& file, const QString& path)
{
    // Its units are pairs of texts; none of them says which phrase it translates.
    if (QFileInfo(path).suffix().compare(QStringLiteral("tmx"), Qt::CaseInsensitive) == 0) {
        return FileError{path.toStdString(),
                         "a translation memory (TMX) names no phrase to put a translation into; import takes a PO "
                         "or CSV file"};
    }
    Result<ExchangeContent> content = exchangeFormatRow(exchangeFormatOf(path, file)).read(file, path.toStdString());
    if (content.ok()) {
        for (ExchangeEntry& entry : content.value().entries)
            entry.file = path;
    }
    return content;
}

FileError lineError(const std::string& path, int line, const std::string& why)
{
    return FileError{path + ":" + std::to_string(line), why};
}

Result<QString> textIn(const QByteArray& file, const QByteArray& charset, const std::string& path)
{
    const QByteArray bytes = file.startsWith("\xEF\xBB\xBF") ? file.sliced(3) : file;
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        return FileError{path, "the charset " + charset.toStdString() +
                                   " that its header names is none velmora can read; convert the file to UTF-8 "
                                   "with msgconv --to-code=UTF-8"};
    }
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    // A line break is the same byte in every charset that PO and CSV files are
    // written in, and is no part of any other character: the lines read alone.
    const QList<QByteArray> lines = bytes.split('\n');
    int line = 1;
    for (const QByteArray& bytesOfLine : lines) {
        QStringDecoder lineDecoder(charset.constData(), QStringDecoder::Flag::Stateless);
        (void)QString(lineDecoder.decode(bytesOfLine)); // decoded as it becomes a string
        if (lineDecoder.hasError())
            break;
        ++line;
    }
    const std::string name = charset.toStdString();
    return lineError(path, std::min(line, int(lines.size())),
                     "not " + name + " text" +
                         (isUtf8(charset) ? "; save it as UTF-8" : ", the charset its header names"));
}

QString fromWindows1251(const QByteArray& file)
{
    QString text;
    text.reserve(file.size());
    for (const char c : file) {
        if (const auto character = windows1251ToUnicode(uint8_t(c)))
            text += QChar(char16_t(*character)); // the code page lies in the BMP
        else
            text += QString::fromStdString("\\x" + hex2(uint8_t(c)));
    }
    return text;
}

} // namespace velmora
