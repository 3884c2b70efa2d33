/*
 * Converts between the 8-bit bytes of a phrase and the characters a window shows, one QChar per
 * byte. A single 256-entry table, built on first use, drives both directions: the display
 * functions index it, and the way back accepts a character only if the table shows that byte so.
 * Text for the phrase list, tooltips and log goes through displayLine first and then has its
 * separators or tabs swapped. Typed text takes a longer path, since each character must first have
 * a byte and then pass prepareNewText.
 */
#include "app/display_text.h"

#include <array>

#include "edit/phrase_commit.h"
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

// No two bytes share a character, which is what makes the way back exact: 0x41 shows as "A", 0x98
// as U+E098 and a tab as U+E009.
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
    // The cast matters where char is signed: byte 0xE0 would otherwise index the table at -32.
    return displayTable()[uint8_t(byte)];
}

// Finds a candidate byte by range, then confirms it against the table. U+E098 gives 0x98 and is
// accepted; half of a surrogate pair never gets a candidate.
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

QString displayWholeText(std::string_view text)
{
    // Lines are converted before they are joined, so a 0x0A byte within a line shows as U+E00A and
    // is not taken for a break.
    QStringList lines;
    for (const std::string& line : splitPhraseLines(text))
        lines.append(displayLine(line));
    return lines.join(u'\n');
}

QString displayLogLine(std::string_view line)
{
    QString text = displayEntry(line);
    text.replace(displayChar('\t'), QChar(u'\t'));
    return text;
}

// One character without a byte rejects the whole line, while an empty line gives an empty string,
// not nothing.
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

TypedText typedText(QStringView typed, std::string_view held)
{
    TypedText result;
    const auto keepOut = [&](const QString& character) {
        if (!result.keptOut.contains(character))
            result.keptOut.append(character);
    };
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar character = typed[i];
        if (character == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n')
            continue; // the '\n' of a CR LF pair stands for both
        if (isLineBreak(character)) {
            // A lone '\r' or a Unicode separator also ends up here as '\n'.
            result.text += u'\n';
        } else if (const std::optional<uint8_t> byte = character == u'\t' ? uint8_t(0x09) : byteOf(character)) {
            // The tab needs its own case because byteOf takes only U+E009 for 0x09. Passing one
            // byte at a time ties a refusal to the character that caused it.
            const NewText prepared = prepareNewText(std::string(1, char(*byte)), held);
            addReports(result.reports, prepared);
            if (!prepared.keptOut.empty())
                keepOut(QString::fromStdString(windows1251ToUtf8(characterName(*byte))));
            result.text += displayLine(prepared.text);
        } else if (character.isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            // Both halves are reported as one character, and the extra step keeps the low half
            // from being reported again.
            keepOut(typed.mid(i, 2).toString());
            ++i;
        } else {
            keepOut(typed.mid(i, 1).toString());
        }
    }
    return result;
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
    // "a\n\n" gives "a" and one empty line; empty text gives no lines at all.
    if (lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace velmora
