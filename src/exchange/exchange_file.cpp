#include "exchange/exchange_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace velmora {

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

Result<std::vector<ExchangeEntry>> readExchangeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileError{path.toStdString(), file.errorString().toStdString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileError{path.toStdString(), file.errorString().toStdString()};
    return readExchangeBytes(bytes, path);
}

Result<std::vector<ExchangeEntry>> readExchangeBytes(const QByteArray& file, const QString& path)
{
    return exchangeFormatRow(exchangeFormatOf(path, file)).read(file, path.toStdString());
}

FileError lineError(const std::string& path, int line, const std::string& why)
{
    return FileError{path + ":" + std::to_string(line), why};
}

Result<QString> utf8Text(const QByteArray& file, const std::string& path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(file);
    if (decoder.hasError())
        return FileError{path, "not UTF-8 text; save it as UTF-8"};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace velmora
