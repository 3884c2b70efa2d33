// The PO and CSV forms: what is written reads back entry for entry, the forms that
// editors and spreadsheets write back are read, damaged files are refused with the
// line, and msgfmt accepts what export writes.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include "exchange/csv_file.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "exchange/po_file.h"
#include "support/original_scripts.h"
#include "workspace/file_names.h"

namespace velmora::testing {
namespace {

std::vector<ExchangeEntry> awkwardEntries()
{
    const QString texts[] = {
        "plain",
        "two\nlines",
        "ends with a break\n",
        "\"quoted\", with a comma",
        "back\\\\slash \\x98 and a tab\t",
        "=SUM(A1)",
        "-dash",
        "@at",
        "+plus",
        QString::fromUtf8("Привет, мир"),
        "",
    };
    std::vector<ExchangeEntry> entries;
    int index = 0;
    for (const QString& text : texts) {
        ExchangeEntry entry;
        entry.script = "a b,c.ovl";
        entry.index = index++;
        entry.source = text;
        entry.translation = text.isEmpty() ? QString() : QString::fromUtf8("перевод: ") + text;
        if (index % 3 != 0)
            entry.atExport = {ExportedPhrase{QStringLiteral("0123456789abcdef"), index % 3 == 1}};
        entries.push_back(entry);
    }
    return entries;
}

void expectSameEntries(const std::vector<ExchangeEntry>& read, const std::vector<ExchangeEntry>& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].script, written[i].script) << i;
        EXPECT_EQ(read[i].index, written[i].index) << i;
        EXPECT_EQ(read[i].source, written[i].source) << i;
        EXPECT_EQ(read[i].translation, written[i].translation) << i;
        ASSERT_EQ(read[i].atExport.size(), written[i].atExport.size()) << i;
        for (size_t r = 0; r < read[i].atExport.size(); ++r) {
            EXPECT_EQ(read[i].atExport[r].fingerprint, written[i].atExport[r].fingerprint) << i;
            EXPECT_EQ(read[i].atExport[r].sourceIsOriginal, written[i].atExport[r].sourceIsOriginal) << i;
        }
    }
}

TEST(ExchangeFile, EveryEntryReadsBackFromBothForms)
{
    const std::vector<ExchangeEntry> entries = awkwardEntries();
    Result<ExchangeContent> po = readPo(writePo(entries, QDateTime::currentDateTimeUtc()), "t.po");
    ASSERT_TRUE(po.ok()) << po.error().message();
    expectSameEntries(po.value().entries, entries);
    Result<ExchangeContent> csv = readCsv(writeCsv(entries), "t.csv");
    ASSERT_TRUE(csv.ok()) << csv.error().message();
    expectSameEntries(csv.value().entries, entries);
}

TEST(ExchangeFile, PoStatesEachLimitAsAFlagPlatformsCheck)
{
    struct LimitCase {
        PhraseKind kind;
        bool fuzzy;
        const char* flags;
    };
    const LimitCase cases[] = {
        {PhraseKind::MenuItem, false, "#, max-length:65\n"},
        {PhraseKind::Dialogue, false, "#, max-length:197\n"}, // three lines and their two breaks
        {PhraseKind::AfterNoClean, false, "#, max-length:197\n"},
        {PhraseKind::TextLine, true, "#, fuzzy, max-length:197\n"},
    };
    for (const LimitCase& c : cases) {
        ExchangeEntry entry;
        entry.script = "a.ovl";
        entry.index = 0;
        entry.kind = c.kind;
        entry.fuzzy = c.fuzzy;
        entry.source = "x";
        const QByteArray po = writePo({entry}, QDateTime::currentDateTimeUtc());
        EXPECT_TRUE(po.contains(c.flags)) << po.toStdString();
        Result<ExchangeContent> read = readPo(po, "t.po");
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().entries.at(0).fuzzy, c.fuzzy) << c.flags;
    }
}

// A template as gettext's own tools write one: a comment and a fuzzy header that
// names its creation time, the language left to msginit, and every msgstr empty
// whatever the entries hold. It reads back as a PO file, the records kept.
TEST(ExchangeFile, PotIsATemplateAsGettextWritesOne)
{
    std::vector<ExchangeEntry> entries = awkwardEntries();
    entries[1].fuzzy = true;
    const QByteArray pot = writePot(entries, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    EXPECT_TRUE(pot.startsWith("# ")) << pot.left(200).toStdString();
    EXPECT_TRUE(pot.contains("#\n#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n")) << pot.left(200).toStdString();
    for (const char* field :
         {"\"POT-Creation-Date: 2023-11-14 22:13+0000\\n\"\n", "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n",
          "\"Language: \\n\"\n", "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"})
        EXPECT_TRUE(pot.contains(field)) << field;
    EXPECT_FALSE(pot.contains("Plural-Forms"));
    EXPECT_EQ(pot.count("\nmsgstr \"\"\n"), qsizetype(entries.size()) + 1);
    EXPECT_FALSE(pot.contains("#, fuzzy, max-length"));
    EXPECT_FALSE(writePo(entries, QDateTime::currentDateTimeUtc()).contains("#, fuzzy\nmsgid"));

    Result<ExchangeContent> read = readPo(pot, "t.pot");
    ASSERT_TRUE(read.ok()) << read.error().message();
    for (ExchangeEntry& entry : entries) {
        entry.translation.clear();
        entry.fuzzy = false;
    }
    expectSameEntries(read.value().entries, entries);
    EXPECT_FALSE(read.value().entries[1].fuzzy);
}

// The entries' text as gettext's own tools write it, byte for byte: escapes of
// control characters among Cyrillic letters, a text of several lines one quoted line
// each, the previous source commented out line by line, an offset in at least four
// upper-case digits, and no reference for a name with a space or for no name at all.
TEST(ExchangeFile, PoEntriesAreWrittenAsGettextWritesThem)
{
    ExchangeEntry outdated;
    outdated.script = QString::fromUtf8("диалог.ovl");
    outdated.index = 12;
    outdated.position = 0xF5;
    outdated.source = QString::fromUtf8("Да\nнет");
    outdated.translation = QString::fromUtf8("Ну\x01\r\\\"");
    outdated.fuzzy = true;
    outdated.previousSource = "was\none";
    outdated.atExport = {ExportedPhrase{QStringLiteral("0123456789abcdef"), true}};
    ExchangeEntry spaced;
    spaced.script = "a b.ovl";
    spaced.index = 0;
    spaced.kind = PhraseKind::TextLine;
    spaced.position = 3;
    spaced.source = "tab\tend\n";
    ExchangeEntry unnamed;
    unnamed.index = 7;
    unnamed.kind = PhraseKind::MenuItem;
    unnamed.position = 0x1ABCD;
    unnamed.source = "x";
    EXPECT_EQ(writePoEntries({outdated, spaced, unnamed}),
              "\n#. dialogue phrase at 0x00F5\n"
              "#. at most 3 lines of at most 65 characters\n"
              "#. phrase at export: 0123456789abcdef, source: original\n"
              "#: \xD0\xB4\xD0\xB8\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3.ovl:12\n"
              "#, fuzzy, max-length:197\n"
              "#| msgid \"\"\n"
              "#| \"was\\n\"\n"
              "#| \"one\"\n"
              "msgctxt \"\xD0\xB4\xD0\xB8\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3.ovl:12\"\n"
              "msgid \"\"\n"
              "\"\xD0\x94\xD0\xB0\\n\"\n"
              "\"\xD0\xBD\xD0\xB5\xD1\x82\"\n"
              "msgstr \"\xD0\x9D\xD1\x83\\001\\r\\\\\\\"\"\n"
              "\n#. text line 3\n"
              "#. at most 3 lines of at most 65 characters\n"
              "#, max-length:197\n"
              "msgctxt \"a b.ovl:0\"\n"
              "msgid \"tab\\tend\\n\"\n"
              "msgstr \"\"\n"
              "\n#. menu item at 0x1ABCD\n"
              "#. 1 line of at most 65 characters\n"
              "#: :7\n"
              "#, max-length:65\n"
              "msgctxt \":7\"\n"
              "msgid \"x\"\n"
              "msgstr \"\"\n");
}

TEST(ExchangeFile, CsvKeepsFormulasOutOfSpreadsheets)
{
    const QByteArray csv = writeCsv(awkwardEntries());
    for (const char* formula : {",=SUM", ",-dash", ",@at", ",+plus"})
        EXPECT_FALSE(csv.contains(formula)) << formula;
    EXPECT_TRUE(csv.contains(",\\x3DSUM(A1),"));
}

// The header's charset is looked for in the file's start first: a header there, one
// whose Content-Type line the start cuts in two, and one after the start all name it.
TEST(ExchangeFile, FindsTheHeadersCharsetWhereverTheHeaderStands)
{
    const QByteArray koi8Hello("\xF0\xD2\xC9\xD7\xC5\xD4"); // "Привет" in KOI8-R
    const QByteArray header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=KOI8-R\\n\"\n\n";
    const QByteArray entry = "msgctxt \"intro.ovl:0\"\nmsgid \"Hello\"\nmsgstr \"" + koi8Hello + "\"\n";
    const qsizetype cutInTheCharset = 64 * 1024 - 2 - qsizetype(header.indexOf("charset")) - 4;
    for (const qsizetype comment : {qsizetype(0), cutInTheCharset, qsizetype(70'000)}) {
        const QByteArray po = (comment > 0 ? "# " + QByteArray(comment, 'c') + "\n" : QByteArray()) + header + entry;
        Result<ExchangeContent> read = readPo(po, "t.po");
        ASSERT_TRUE(read.ok()) << comment << ": " << read.error().message();
        ASSERT_EQ(read.value().entries.size(), 1u) << comment;
        EXPECT_EQ(read.value().entries[0].translation, QStringLiteral("Привет")) << comment;
    }
}

TEST(ExchangeFile, ReadsPoAsEditorsWriteItBack)
{
    const QByteArray po = "# translator's comment\r\n"
                          "msgid \"\"\r\n"
                          "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
                          "\r\n"
                          "#. dialogue phrase\r\n"
                          "#: intro.ovl:84\r\n"
                          "msgctxt \"intro.ovl:0\"\r\n"
                          "msgid \"\"\r\n"
                          "\"Hello\\n\"\r\n"
                          "\"there\"\r\n"
                          "msgstr \"\"\r\n"
                          "\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\\n\"\r\n"
                          "\"\xD1\x82\xD0\xB0\xD0\xBC\"\r\n"
                          "\r\n"
                          "#, fuzzy\r\n"
                          "msgctxt \"intro.ovl:1\"\r\n"
                          "msgid \"Bye\"\r\n"
                          "msgstr \"guess\"\r\n"
                          "#~ msgctxt \"intro.ovl:9\"\r\n"
                          "#~ msgid \"Gone\"\r\n"
                          "#~ msgstr \"old\"\r\n"
                          "msgctxt \"notes.ovl:2\"\n"
                          "msgid \"tab\\there \\\"q\\\" \\101\"\n"
                          "msgstr \"\"\n"
                          "\n"
                          "#: intro.ovl:7 other.ovl:3\n" // no context: the first reference names the phrase
                          "msgid \"Ref\"\n"
                          "msgstr \"\"\n";
    Result<ExchangeContent> read = readPo(po, "t.po");
    ASSERT_TRUE(read.ok()) << read.error().message();
    const std::vector<ExchangeEntry>& entries = read.value().entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].script, "intro.ovl");
    EXPECT_EQ(entries[0].index, 0);
    EXPECT_EQ(entries[0].source, "Hello\nthere");
    EXPECT_EQ(entries[0].translation, QString::fromUtf8("Привет\nтам"));
    EXPECT_EQ(entries[0].fileLine, 11); // its msgstr
    EXPECT_FALSE(entries[0].fuzzy);
    EXPECT_TRUE(entries[1].fuzzy);
    EXPECT_EQ(entries[2].script, "notes.ovl");
    EXPECT_EQ(entries[2].source, "tab\there \"q\" A");
    EXPECT_EQ(entries[3].script, "intro.ovl");
    EXPECT_EQ(entries[3].index, 7);
}

TEST(ExchangeFile, RefusesDamagedFilesWithTheLine)
{
    struct DamageCase {
        QByteArray file;
        const char* path;
        std::string reason;
    };
    const DamageCase cases[] = {
        {"msgctxt \"a.ovl:0\"\nmsgid \"open\nmsgstr \"\"\n", "t.po", "t.po:2: a string that is not closed"},
        {"\"stray\"\n", "t.po", "t.po:1: a string that belongs to no keyword"},
        {"msgctxt \"a.ovl:0\"\nmsgid \"x\"\nmsgid_plural \"xs\"\n", "t.po", "t.po:3"},
        {"msgctxt \"a.ovl:0\"\nmsgid \"x\"\n", "t.po", "an entry without msgstr"},
        {"msgid \"\"\nmsgstr \"\"\n\nmsgid \"\xC0\"\nmsgstr \"\"\n", "t.po", "t.po:4: not UTF-8 text"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NONESUCH\\n\"\n", "t.po",
         "the charset NONESUCH that its header names is none velmora can read"},
        {"script,index,source,translation\r\na.ovl,0,\"open,\r\n", "t.csv", "t.csv:2: a quote"},
        {"script,index,source\r\n", "t.csv", "no column named target or translation"},
        {"location,target\r\n", "t.csv", "no column named source"},
        {"source,target\r\n", "t.csv", "no column named location"},
    };
    for (const DamageCase& c : cases) {
        Result<ExchangeContent> read =
            QByteArray(c.path).endsWith(".po") ? readPo(c.file, c.path) : readCsv(c.file, c.path);
        ASSERT_FALSE(read.ok()) << c.file.toStdString();
        EXPECT_NE(read.error().message().find(c.reason), std::string::npos) << read.error().message();
    }
}

TEST(ExchangeFile, ReadsCsvAsSpreadsheetsWriteItBack)
{
    // A byte order mark, columns in another order and one of the spreadsheet's own,
    // a line break inside a cell ended CR LF, and a last row without a line end.
    const QByteArray csv = "\xEF\xBB\xBFnote,translation,source,index,script\r\n"
                           "x,\"\xD0\xB4\xD0\xB0\r\n\xD0\xBD\xD0\xB5\xD1\x82\",\"yes\r\nno\",3,intro.ovl\r\n"
                           "y,,Bye,4,intro.ovl";
    Result<ExchangeContent> read = readCsv(csv, "t.csv");
    ASSERT_TRUE(read.ok()) << read.error().message();
    ASSERT_EQ(read.value().entries.size(), 2u);
    EXPECT_EQ(read.value().entries[0].translation, QString::fromUtf8("да\nнет"));
    EXPECT_EQ(read.value().entries[0].source, "yes\nno");
    EXPECT_EQ(read.value().entries[0].index, 3);
    EXPECT_EQ(read.value().entries[0].fileLine, 2);
    EXPECT_EQ(read.value().entries[1].fileLine, 5); // after two cells of two lines
    EXPECT_TRUE(read.value().entries[1].translation.isEmpty());
}

// The dialects a team's tools save: a spreadsheet in a Russian locale (";"), a TSV,
// translate-toolkit's po2csv, and our own columns of before.
TEST(ExchangeFile, ReadsEveryDialectOfCsv)
{
    struct DialectCase {
        const char* what;
        QByteArray file;
    };
    const DialectCase cases[] = {
        {"semicolons", "location;source;target\r\nintro.ovl:3;\"a;b\";\"\xD0\xB4\xD0\xB0\"\r\n"},
        {"tabs", "location\tsource\ttarget\nintro.ovl:3\ta;b\t\xD0\xB4\xD0\xB0\n"},
        {"po2csv", "\"location\",\"source\",\"target\"\n\"intro.ovl:3\",\"a;b\",\"\xD0\xB4\xD0\xB0\"\n"},
        {"context", "context,source,target\r\nintro.ovl:3,a;b,\xD0\xB4\xD0\xB0\r\n"},
        {"script and index", "script,index,source,translation\r\nintro.ovl,3,a;b,\xD0\xB4\xD0\xB0\r\n"},
    };
    for (const DialectCase& c : cases) {
        Result<ExchangeContent> read = readCsv(c.file, "t.csv");
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().message();
        ASSERT_EQ(read.value().entries.size(), 1u) << c.what;
        EXPECT_EQ(read.value().entries[0].script, "intro.ovl") << c.what;
        EXPECT_EQ(read.value().entries[0].index, 3) << c.what;
        EXPECT_EQ(read.value().entries[0].source, "a;b") << c.what;
        EXPECT_EQ(read.value().entries[0].translation, QString::fromUtf8("да")) << c.what;
        EXPECT_EQ(read.value().entries[0].fileLine, 2) << c.what;
    }
}

// po2csv writes each backslash twice, which import undoes in its file alone: our own
// CSV, and the one of before without the fuzzy column, keep their escapes as written.
TEST(ExchangeFile, UndoesThePo2csvBackslashesInItsFileAlone)
{
    struct BackslashCase {
        const char* what;
        QByteArray file;
        bool fuzzy;
    };
    const BackslashCase cases[] = {
        {"po2csv", "\"location\",\"source\",\"target\"\r\n\"a.ovl:3\",\"C:\\\\\\\\x\\\\x98\",\"\\\\x41\"\r\n", false},
        {"ours", "location,source,target,fuzzy,kind\r\na.ovl:3,C:\\\\x\\x98,\\x41,x,dialogue phrase\r\n", true},
        {"ours of before", "location,source,target,kind,limit,offset,exported\r\na.ovl:3,C:\\\\x\\x98,\\x41\r\n",
         false},
    };
    for (const BackslashCase& c : cases) {
        Result<ExchangeContent> read = readCsv(c.file, "t.csv");
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().message();
        ASSERT_EQ(read.value().entries.size(), 1u) << c.what;
        EXPECT_EQ(read.value().entries[0].source, "C:\\\\x\\x98") << c.what;
        EXPECT_EQ(read.value().entries[0].translation, "\\x41") << c.what;
        EXPECT_EQ(read.value().entries[0].fuzzy, c.fuzzy) << c.what;
        EXPECT_EQ(read.value().notices.size(), std::string(c.what) == "po2csv" ? 1u : 0u) << c.what;
    }
}

// A spreadsheet in a Russian locale saves Windows-1251 unless told otherwise; the
// one byte without a character there comes back as itself.
TEST(ExchangeFile, ReadsACsvNotInUtf8AsWindows1251)
{
    Result<ExchangeContent> read = readCsv("location,source,target,kind\r\nintro.ovl:3,Bye,\xE4\xE0\x98\r\n", "t.csv");
    ASSERT_TRUE(read.ok()) << read.error().message();
    ASSERT_EQ(read.value().entries.size(), 1u);
    EXPECT_EQ(read.value().entries[0].translation, QString::fromUtf8("да\\x98"));
    ASSERT_EQ(read.value().notices.size(), 1u);
    EXPECT_NE(read.value().notices[0].find("read as Windows-1251"), std::string::npos);
}

// A spreadsheet's error values are import's to refuse, each on its own line: the
// reader keeps every row, with the line it begins on.
TEST(ExchangeFile, ReadsEveryRowOfWhatASpreadsheetMadeOfFormulas)
{
    const QByteArray csv = "location,source,target\r\na.ovl:0,x,Err:509\r\na.ovl:1,y,ok\r\na.ovl:2,z,#NAME?\r\n";
    Result<ExchangeContent> read = readCsv(csv, "t.csv");
    ASSERT_TRUE(read.ok()) << read.error().message();
    ASSERT_EQ(read.value().entries.size(), 3u);
    EXPECT_EQ(read.value().entries[0].translation, "Err:509");
    EXPECT_EQ(read.value().entries[2].translation, "#NAME?");
    EXPECT_EQ(read.value().entries[2].fileLine, 4);
}

TEST(ExchangeFile, TellsTheFormByNameOrContent)
{
    EXPECT_EQ(exchangeFormatOf("a.PO", "script,"), ExchangeFormat::Po);
    EXPECT_EQ(exchangeFormatOf("a.csv", "msgid"), ExchangeFormat::Csv);
    EXPECT_EQ(exchangeFormatOf("a.txt", "\xEF\xBB\xBFscript,index,offset\r\n"), ExchangeFormat::Csv);
    EXPECT_EQ(exchangeFormatOf("a.txt", "msgid \"\"\n"), ExchangeFormat::Po);
    EXPECT_EQ(exchangeFormatOf("a.txt", "\"location\";\"source\";\"target\"\n"), ExchangeFormat::Csv);
    EXPECT_EQ(exchangeFormatOf("a.txt", "location\tsource\ttarget\n"), ExchangeFormat::Csv);
    EXPECT_EQ(exchangeFormatOf("a.tsv", "msgid"), ExchangeFormat::Csv);
    EXPECT_EQ(exchangeFormatOf("-", "msgid \"source\"\n"), ExchangeFormat::Po);
    EXPECT_EQ(exchangeFormatOf("velmora.POT", "location,"), ExchangeFormat::Pot);
    EXPECT_EQ(exchangeFormatOf("velmora", "location,source\n"), ExchangeFormat::Csv);
    ASSERT_NE(exchangeFormatNamed("pot"), nullptr);
    EXPECT_EQ(exchangeFormatNamed("pot")->format, ExchangeFormat::Pot);
}

class ExportedPo : public ExchangeWorkspace {};

// Every file export writes in gettext's form, a team's file and a template, with
// scripts that have an original and a translated phrase and scripts without.
TEST_F(ExportedPo, PassesMsgfmtCheck)
{
    const QString msgfmt = QStandardPaths::findExecutable("msgfmt");
    if (msgfmt.isEmpty())
        GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    writeAllScripts();
    writeFile("old/game.ovl", gameScript());
    std::vector<ExchangeEntry> translated = exportOld();
    entryOf(translated, "game.ovl", 0).translation = QString::fromUtf8("яблоко съедено");
    ASSERT_TRUE(importThrough(translated, ExchangeFormat::Po).allApplied());

    std::vector<ExchangeEntry> entries = exportOld();
    EXPECT_FALSE(entryOf(entries, "game.ovl", 0).translation.isEmpty());
    // A translated entry without an original too, so the check compares msgid and msgstr.
    entryOf(entries, "dialogue.ovl", 2).translation = QString::fromUtf8("Привет\nтам");
    for (ExchangeFormat format : {ExchangeFormat::Po, ExchangeFormat::Pot}) {
        const QByteArray file = exchangeFormatRow(format).write(entries, QDateTime::currentDateTimeUtc());
        writeFile("t.po", std::vector<uint8_t>(file.begin(), file.end()));
        QProcess process;
        process.start(msgfmt, {"--check", "-o", "/dev/null", "t.po"});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace velmora::testing
