#include "exchange/exchange_text.h"

#include <QList>

#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/script_bytes.h"
#include "format/windows1251.h"

namespace velmora {

namespace {

constexpr uint8_t UndefinedInWindows1251 = 0x98;

bool needsEscape(uint8_t byte, PhraseKind kind)
{
    if (byte == uint8_t(LineSeparator))
        return !holdsLines(kind);
    return !isTextByte(byte) || byte == UndefinedInWindows1251;
}

void appendEscape(QString& out, uint8_t byte)
{
    out += QString::fromStdString("\\x" + hex2(byte));
}

int hexDigit(char32_t u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString exchangeText(std::string_view text, PhraseKind kind)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (char c : text) {
        const uint8_t byte = uint8_t(c);
        if (byte == '\\')
            out += QStringLiteral("\\\\");
        else if (needsEscape(byte, kind))
            appendEscape(out, byte);
        else if (byte == uint8_t(LineSeparator))
            out += QChar('\n');
        else
            out += QChar(char16_t(*windows1251ToUnicode(byte))); // the code page lies in the BMP
    }
    return out;
}

ExchangeLines readExchangeText(const QString& text)
{
    ExchangeLines read;
    read.lines.emplace_back();
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        std::string& line = read.lines.back();
        if (c == '\n') {
            read.lines.emplace_back();
        } else if (c == '\\' && i + 1 < characters.size() && characters[i + 1] == '\\') {
            line += '\\';
            ++i;
        } else if (c == '\\' && i + 3 < characters.size() && characters[i + 1] == 'x' &&
                   hexDigit(characters[i + 2]) >= 0 && hexDigit(characters[i + 3]) >= 0) {
            line += char(hexDigit(characters[i + 2]) * 16 + hexDigit(characters[i + 3]));
            i += 3;
        } else if (const auto byte = unicodeToWindows1251(c)) {
            line += char(*byte);
        } else if (!read.foreign) {
            read.foreign = c;
        }
    }
    return read;
}

QString halvedBackslashes(const QString& text)
{
    QString halved;
    halved.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        halved += text[i];
        if (text[i] == QChar('\\') && i + 1 < text.size() && text[i + 1] == QChar('\\'))
            ++i;
    }
    return halved;
}

} // namespace velmora
