// Phrase text on screen: every byte value shows as one character and reads back as
// the same byte; characters with no byte are kept out; the memo's lines are counted
// as the dialog counts them.

#include <QTest>

#include "app/display_text.h"
#include "format/game_text.h"

namespace velmora {

// Feeds fixed strings to the display and typing conversions and compares the results, in both
// directions: bytes to characters for showing, characters to bytes for what was typed or pasted.
// Qt Test runs each slot by itself, and a slot with a twin ending in _data runs once per row of
// it. No slot leaves state for another.
class DisplayTextTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteOfALineComesBackAsItWent()
    {
        for (int byte = 0; byte < 256; ++byte) {
            if (byte == uint8_t(LineSeparator))
                continue; // never inside a line
            // The brace list keeps byte 0 as a real character, where a C string would end at it.
            const std::string line = {'a', char(byte), 'b'};
            const QString shown = displayLine(line);
            QCOMPARE(shown.size(), 3);
            // isPrint() is false for private use characters, so the bytes shown there need the
            // second test.
            QVERIFY2(shown[1].isPrint() || shown[1].category() == QChar::Other_PrivateUse,
                     qPrintable(QString::number(byte)));
            QCOMPARE(lineBytes(shown), std::optional<std::string>(line));
        }
    }

    void awkwardBytesShowInThePrivateUseArea()
    {
        // Such a byte shows as 0xE000 plus its value: 0x98 becomes U+E098.
        QCOMPARE(displayLine("\x98"), QString(QChar(0xE098)));
        QCOMPARE(displayLine("\n"), QString(QChar(0xE00A)));
        QCOMPARE(displayLine("\t"), QString(QChar(0xE009)));
        // Windows-1251 letters show as themselves, outside the private use area.
        QCOMPARE(displayLine("\xC0\xE0\xA8"), QString::fromUtf8("Аа\u0401"));
    }

    void charactersWithNoByteAreKeptOut_data()
    {
        QTest::addColumn<QString>("character");
        QTest::newRow("CJK") << QString::fromUtf8("中");
        QTest::newRow("delete, the line separator") << QString(QChar(0x7F));
        QTest::newRow("the separator in the private use area") << QString(QChar(0xE07F));
        // 0xE041 would stand for 0x41, but "A" already shows as itself; taking both would give one
        // byte two spellings.
        QTest::newRow("a letter in the private use area") << QString(QChar(0xE041));
        QTest::newRow("a byte past 255") << QString(QChar(0xE100));
        QTest::newRow("emoji") << QString::fromUtf8("😀");
    }

    void charactersWithNoByteAreKeptOut()
    {
        QFETCH(QString, character);
        // lineBytes refuses the whole line, while typedText drops the one character and reports
        // it.
        QCOMPARE(lineBytes(QString("a") + character), std::nullopt);
        const TypedText typed = typedText(QString("a") + character + "b", "");
        QCOMPARE(typed.text, QString("ab"));
        QCOMPARE(typed.keptOut, QStringList{character});
    }

    void pastedLineBreaksBecomeOneBreakEach()
    {
        QCOMPARE(typedText(u"a\r\nb\rc\u2029d\u2028e", "").text, QString("a\nb\nc\nd\ne"));
    }

    void theListShowsLineBreaksAsAMark()
    {
        const std::string entry = std::string("[002]ab") + LineSeparator + "c\t";
        QCOMPARE(displayEntry(entry), QString("[002]ab") + QChar(LineMark) + "c" + QChar(0xE009));
        // A log line keeps its leading tab, which displayEntry would turn into U+E009.
        QCOMPARE(displayLogLine("\ttext = a" + std::string(1, LineSeparator) + "b"),
                 QString("\ttext = a") + QChar(LineMark) + "b");
    }

    void memoLinesDropOnlyALastEmptyLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line") << QString("abc") << QStringList{"abc"};
        QTest::newRow("ends in a break") << QString::fromUtf16(u"abc\u2029de\u2029") << QStringList{"abc", "de"};
        QTest::newRow("an empty line between") << QString::fromUtf16(u"a\u2029\u2029b") << QStringList{"a", "", "b"};
        // Splitting gives "a", "" and ""; just the last one goes.
        QTest::newRow("two breaks at the end") << QString::fromUtf16(u"a\u2029\u2029") << QStringList{"a", ""};
        QTest::newRow("a soft break") << QString::fromUtf16(u"a\u2028b") << QStringList{"a", "b"};
    }

    void memoLinesDropOnlyALastEmptyLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const std::vector<QString> counted = memoLines(text);
        QCOMPARE(QStringList(counted.begin(), counted.end()), lines);
    }
};

} // namespace velmora

// No application object is created, so nothing tested here may need widgets.
QTEST_APPLESS_MAIN(velmora::DisplayTextTest)
#include "display_text_test.moc"
