#include "app/display_text.h"

#include <array>

#include "format/game_text.h"
#include "format/windows1251.h"

namespace velmora {

namespace {

constexpr char16_t PrivateUseBase = 0xE000;

// Bytes a window cannot show as themselves: the one the code page leaves undefined,
// and those whose character would not be seen (control bytes, the soft hyphen).
bool shownAsPrivateUse(uint8_t byte)
{
    const std::optional<char32_t> character = windows1251ToUnicode(byte);
    return !character || !QChar(char16_t(*character)).isPrint();
}

const std::array<QChar, 256>& displayTable()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> chars{};
        for (int byte = 0; byte < 256; ++byte)
            chars[size_t(byte)] = shownAsPrivateUse(uint8_t(byte))
                                      ? QChar(char16_t(PrivateUseBase + byte))
                                      : QChar(char16_t(*windows1251ToUnicode(uint8_t(byte))));
        return chars;
    }();
    return table;
}

QChar displayChar(char byte)
{
    return displayTable()[uint8_t(byte)];
}

std::optional<uint8_t> byteOf(QChar character)
{
    const char16_t code = character.unicode();
    std::optional<uint8_t> byte;
    if (code >= PrivateUseBase && code < PrivateUseBase + 256)
        byte = uint8_t(code - PrivateUseBase);
    else if (!character.isSurrogate())
        byte = unicodeToWindows1251(code);
    // Each byte has one character: a tab or U+E041 is not how a line shows a byte.
    if (!byte || displayTable()[*byte] != character || *byte == uint8_t(LineSeparator))
        return std::nullopt;
    return byte;
}

bool isLineBreak(QChar character)
{
    return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator ||
           character == QChar::LineSeparator;
}

} // namespace

QString displayLine(std::string_view bytes)
{
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i)
        text[qsizetype(i)] = displayChar(bytes[i]);
    return text;
}

QString displayEntry(std::string_view entry)
{
    QString text = displayLine(entry);
    text.replace(displayChar(LineSeparator), QChar(LineMark));
    return text;
}

QString displayLogLine(std::string_view line)
{
    QString text = displayEntry(line);
    text.replace(displayChar('\t'), QChar(u'\t'));
    return text;
}

std::optional<std::string> lineBytes(QStringView line)
{
    std::string bytes;
    bytes.reserve(size_t(line.size()));
    for (QChar character : line) {
        const std::optional<uint8_t> byte = byteOf(character);
        if (!byte)
            return std::nullopt;
        bytes += char(*byte);
    }
    return bytes;
}

bool holdsCharacter(QChar character)
{
    return byteOf(character).has_value();
}

QString keepHeldCharacters(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;  // the '\n' of a CR LF pair stands for both
        if (isLineBreak(character))
            kept += u'\n';
        else if (holdsCharacter(character))
            kept += character;
    }
    return kept;
}

std::vector<QString> memoLines(QStringView text)
{
    std::vector<QString> lines(1);
    for (QChar character : text) {
        if (isLineBreak(character))
            lines.emplace_back();
        else
            lines.back() += character;
    }
    if (lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace velmora
