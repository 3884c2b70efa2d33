/*
 * Converts between the 8-bit text of a phrase and the Unicode string that stands for it in an
 * exchange file. exchangeText and readExchangeText are two halves of one notation, so a change to
 * what one escapes must be matched in the other. halvedBackslashes works on the string before it
 * is read, for text whose backslashes were doubled once more.
 */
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
    // Decided before the test below, so that whether a break is escaped depends on the phrase's
    // kind alone.
    if (byte == uint8_t(LineSeparator))
        return !holdsLines(kind);
    return !isTextByte(byte) || byte == UndefinedInWindows1251;
}

// \xHH: a backslash, x and two hexadecimal digits
constexpr size_t EscapeLength = 4;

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
    // Export makes one of these per phrase of the game: its length is counted first,
    // and the characters are written in place.
    qsizetype length = 0;
    for (char c : text) {
        const uint8_t byte = uint8_t(c);
        // These lengths must match the loop below branch by branch, because that loop writes
        // through a bare pointer into a string of exactly this size.
        length += byte == '\\' ? 2 : needsEscape(byte, kind) ? qsizetype(EscapeLength) : 1;
    }
    QString out(length, Qt::Uninitialized);
    QChar* at = out.data();
    for (char c : text) {
        const uint8_t byte = uint8_t(c);
        if (byte == '\\') {
            *at++ = QChar('\\');
            *at++ = QChar('\\');
        } else if (needsEscape(byte, kind)) {
            for (const char e : "\\x" + hex2(byte))
                *at++ = QChar(e);
        } else if (byte == uint8_t(LineSeparator)) {
            *at++ = QChar('\n');
        } else {
            *at++ = QChar(char16_t(*windows1251ToUnicode(byte))); // the code page lies in the BMP
        }
    }
    return out;
}

ExchangeLines readExchangeText(const QString& text)
{
    ExchangeLines read;
    // There is at least one line from the start: an empty text gives one empty line, and a closing
    // newline gives an empty last line.
    read.lines.emplace_back();
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        std::string& line = read.lines.back();
        if (c == '\n') {
            read.lines.emplace_back();
        } else if (c == '\\' && i + 1 < characters.size() && characters[i + 1] == '\\') {
            // Tested before the hexadecimal escape, so \\x41 reads as a backslash followed by x41
            // and not as the byte 0x41.
            line += '\\';
            ++i;
        } else if (c == '\\' && i + 3 < characters.size() && characters[i + 1] == 'x' &&
                   hexDigit(characters[i + 2]) >= 0 && hexDigit(characters[i + 3]) >= 0) {
            line += char(hexDigit(characters[i + 2]) * 16 + hexDigit(characters[i + 3]));
            i += 3;
        } else if (const auto byte = unicodeToWindows1251(c)) {
            line += char(*byte);
        } else if (!read.foreign) {
            // Reading goes on without the character, so the lines are incomplete whenever foreign
            // is set.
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
