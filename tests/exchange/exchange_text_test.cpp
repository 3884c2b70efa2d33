// The exchange form of phrase text: every byte value comes back as it went out, for
// every kind of phrase, and the escapes read as the documentation says.

#include <gtest/gtest.h>

#include "exchange/exchange_text.h"
#include "format/game_text.h"

namespace velmora {
namespace {

std::string joined(const ExchangeLines& read)
{
    std::string text;
    for (size_t i = 0; i < read.lines.size(); ++i)
        text += (i > 0 ? std::string(1, LineSeparator) : std::string()) + read.lines[i];
    return text;
}

TEST(ExchangeText, EveryByteComesBackForEveryKind)
{
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    for (PhraseKind kind :
         {PhraseKind::Dialogue, PhraseKind::AfterNoClean, PhraseKind::MenuItem, PhraseKind::TextLine}) {
        const ExchangeLines read = readExchangeText(exchangeText(everyByte, kind));
        EXPECT_FALSE(read.foreign);
        EXPECT_EQ(joined(read), everyByte) << kindName(kind);
        EXPECT_EQ(read.lines.size(), holdsLines(kind) ? 2u : 1u) << kindName(kind);
    }
}

struct EscapeCase {
    std::string bytes;
    PhraseKind kind;
    QString written;
};

TEST(ExchangeText, WritesVisibleEscapes)
{
    const EscapeCase cases[] = {
        {"ab", PhraseKind::Dialogue, "ab"},
        {"a\x7F"
         "b",
         PhraseKind::Dialogue, "a\nb"},
        {"a\x7F"
         "b",
         PhraseKind::MenuItem, "a\\x7Fb"},
        {"\x0A"
         "a",
         PhraseKind::Dialogue, "\\x0Aa"},
        {"\x98", PhraseKind::TextLine, "\\x98"},
        {"a\\x41", PhraseKind::Dialogue, "a\\\\x41"},
        {"\xC0\xFF\xA8", PhraseKind::Dialogue, QString::fromUtf8("АяЁ")},
        {std::string("\x00\x1F", 2), PhraseKind::MenuItem, "\\x00\\x1F"},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(exchangeText(c.bytes, c.kind), c.written) << c.written.toStdString();
}

TEST(ExchangeText, ReadsWhatATranslatorTypes)
{
    struct ReadCase {
        QString typed;
        std::vector<std::string> lines;
    };
    const ReadCase cases[] = {
        {"\\x4a\\x4A", {"JJ"}},     // either case of hexadecimal digits
        {"C:\\path", {"C:\\path"}}, // a lone backslash stands for itself
        {"\\x4", {"\\x4"}},         // so does an escape cut short
        {"\\\\x41", {"\\x41"}},     // a doubled backslash is one, and the x41 is text
        {"a\nb\n", {"a", "b", ""}}, {QString::fromUtf8("№ —"), {"\xB9 \x97"}},
    };
    for (const ReadCase& c : cases) {
        const ExchangeLines read = readExchangeText(c.typed);
        EXPECT_EQ(read.lines, c.lines) << c.typed.toStdString();
        EXPECT_FALSE(read.foreign);
    }
}

TEST(ExchangeText, NamesTheFirstCharacterOutsideWindows1251)
{
    const ExchangeLines read = readExchangeText(QString::fromUtf8("ок ☃ 你"));
    ASSERT_TRUE(read.foreign);
    EXPECT_EQ(*read.foreign, U'☃');
}

} // namespace
} // namespace velmora
