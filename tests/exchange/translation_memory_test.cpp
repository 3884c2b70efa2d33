// The translation memory of tm/: the TMX files that other tools write, read by the
// source language their header names, and damaged ones named once with their reason
// while the others are read without them.

#include <gtest/gtest.h>

#include <QDir>

#include "exchange/translation_memory.h"
#include "support/scratch_folder.h"

namespace velmora::testing {
namespace {

std::vector<uint8_t> bytes(const std::string& text)
{
    // The iterator pair selects the range constructor, so the UTF-8 bytes are copied one for one
    // with no terminating zero added.
    return {text.begin(), text.end()};
}

// A TMX file with this header and units, as another tool writes one.
std::string tmxText(const std::string& header, const std::string& units)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n" + header + "\n<body>\n" + units +
           "</body>\n</tmx>\n";
}

std::vector<uint8_t> tmx(const std::string& header, const std::string& units)
{
    return bytes(tmxText(header, units));
}

// The two literals join without a line break, which keeps the header on a single line. Its
// srclang, ru-x-game, decides which tuv of a unit is the source.
const std::string Header = R"(<header creationtool="t" creationtoolversion="1" segtype="sentence" o-tmf="t" )"
                           R"(adminlang="en" datatype="plaintext" srclang="ru-x-game"/>)";

const std::string Kai = R"(<tu><tuv xml:lang="ru-x-game"><seg>Кай: Постой!</seg></tuv>)"
                        R"(<tuv xml:lang="ru"><seg>Кай: Стой!</seg></tuv></tu>)"
                        "\n";

// "source | target | language" per pair.
std::vector<std::string> pairsOf(const TranslationMemory& memory)
{
    std::vector<std::string> pairs;
    // The order of the memory is kept, so a comparison with the result also checks the order in
    // which pairs were read. The file of a pair is left out and has to be checked apart.
    for (const MemoryPair& pair : memory.pairs)
        pairs.push_back((pair.source + " | " + pair.target + " | " + pair.targetLanguage).toStdString());
    return pairs;
}

// Goes through message(), so an expected string covers the file, the line if there is one, and the
// reason together.
std::vector<std::string> problemsOf(const TranslationMemory& memory)
{
    std::vector<std::string> problems;
    for (const FileError& problem : memory.problems)
        problems.push_back(problem.message());
    return problems;
}

TEST(TranslationMemory, UnitsAsOtherToolsWriteThem)
{
    // The pairs are written in the form pairsOf gives, in the order of the units and of the target
    // sides within a unit.
    struct MemoryCase {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<std::string> pairs;
    };
    // In the third case Да meets four other sides: Ага and Yes give a pair each, while the empty
    // uk side and the one without a language give none, and neither counts as a problem. In the
    // last case the XML reader turns \r\n into \n and &#1103; into я, but the backslash sequences
    // and outer spaces stay.
    const MemoryCase cases[] = {
        {"the source side named by srclang, in any case and in any place",
         tmx(R"(<header srclang="RU-X-Game"/>)", R"(<tu><tuv xml:lang="ru"><seg>Стой!</seg></tuv>)"
                                                 R"(<tuv xml:lang="ru-x-game"><seg>Постой!</seg></tuv></tu>)"),
         {"Постой! | Стой! | ru"}},
        {"a unit that names its own source language",
         tmx(R"(<header srclang="en"/>)", R"(<tu srclang="ru-x-game"><tuv xml:lang="ru-x-game"><seg>Да</seg></tuv>)"
                                          R"(<tuv xml:lang="ru"><seg>Ага</seg></tuv></tu>)"),
         {"Да | Ага | ru"}},
        {"each other side a pair; a side alone, an empty one, one without language none",
         tmx(Header, R"(<tu><tuv xml:lang="ru-x-game"><seg>Да</seg></tuv><tuv xml:lang="ru"><seg>Ага</seg></tuv>)"
                     R"(<tuv xml:lang="en"><seg>Yes</seg></tuv><tuv xml:lang="uk"><seg/></tuv>)"
                     R"(<tuv><seg>?</seg></tuv></tu>)"
                     R"(<tu><tuv xml:lang="ru-x-game"><seg>Нет</seg></tuv></tu>)"),
         {"Да | Ага | ru", "Да | Yes | en"}},
        {"notes and properties left out, TMX 1.1's lang read as xml:lang",
         tmx(Header, R"(<tu><note>n</note><prop type="x-a">p</prop><tuv lang="ru-x-game"><prop type="x">p</prop>)"
                     R"(<seg>Да</seg></tuv><tuv lang="ru"><seg>Ага</seg><note>n</note></tuv></tu>)"),
         {"Да | Ага | ru"}},
        {"inline codes are no text, highlights are",
         tmx(Header, R"(<tu><tuv xml:lang="ru-x-game"><seg>Кай: <bpt i="1">&lt;b></bpt>Постой<ept i="1">)"
                     R"(&lt;/b></ept>!<ph>&lt;br/></ph></seg></tuv><tuv xml:lang="ru"><seg>Кай: <hi>Стой</hi>!)"
                     R"(<it pos="begin">&lt;i></it><ut>{x}</ut></seg></tuv></tu>)"),
         {"Кай: Постой! | Кай: Стой! | ru"}},
        {"characters and line breaks as written, escapes untouched",
         tmx(Header, "<tu><tuv xml:lang=\"ru-x-game\"><seg> C:\\\\x\\x98 &lt;&amp;&gt;&#1103;\r\nдва </seg></tuv>"
                     "<tuv xml:lang=\"ru\"><seg><![CDATA[<&>]]></seg></tuv></tu>"),
         {" C:\\\\x\\x98 <&>я\nдва  | <&> | ru"}},
    };
    for (const MemoryCase& c : cases) {
        // Made anew for each case, so that no case reads the file of the one before.
        ScratchFolder scratch;
        ASSERT_TRUE(QDir().mkpath("tm"));
        writeFile("tm/other.tmx", c.file);
        const TranslationMemory memory = readMemories(WorkspaceFolder(scratch.path().toStdString()));
        // Compared as a list rather than by count, so a failure prints the messages themselves.
        EXPECT_EQ(problemsOf(memory), std::vector<std::string>()) << c.what;
        EXPECT_EQ(pairsOf(memory), c.pairs) << c.what;
        // The name stands without its folder here, whereas problem messages begin with tm/.
        for (const MemoryPair& pair : memory.pairs)
            EXPECT_EQ(pair.file, "other.tmx") << c.what;
    }
}

// Each damaged file is named once, with the line where reading stopped when there is
// one; the good file beside it is read all the same.
TEST(TranslationMemory, DamagedFilesNamedWithTheirReason)
{
    struct DamageCase {
        const char* what;
        std::vector<uint8_t> file;
        std::string problem; // what the message begins with
    };
    const DamageCase cases[] = {
        {"no XML", bytes("Кай: Постой!\tКай: Стой!\n"), "tm/bad.tmx:1: not well-formed XML: "},
        {"empty", bytes(" \n"), "tm/bad.tmx: an empty file"},
        {"cut short", bytes("<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">\n" + Header + "\n<body>\n" + Kai),
         "tm/bad.tmx:6: not well-formed XML: "},
        {"another file after the end", bytes(tmxText(Header, Kai) + "<tmx/>"), "tm/bad.tmx:8: not well-formed XML: "},
        {"not a TMX file", bytes("<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"/>\n"),
         "tm/bad.tmx:2: not a TMX file: its root element is <xliff>"},
        {"no header", bytes("<tmx version=\"1.4\">\n<body>\n" + Kai + "</body>\n</tmx>\n"),
         "tm/bad.tmx:2: no header naming the source language before the units"},
        {"neither header nor body", bytes("<tmx version=\"1.4\"/>"),
         "tm/bad.tmx: no header naming the source language before the units"},
        {"a header without srclang", tmx("<header creationtool=\"t\"/>", Kai),
         "tm/bad.tmx:3: its header names no srclang, the language of the units' source side"},
        {"srclang *all* and a unit that names none", tmx(R"(<header srclang="*all*"/>)", Kai),
         "tm/bad.tmx:5: a unit that names no source language, where the header's srclang *all* leaves it to each "
         "unit"},
        {"a unit without the source side",
         tmx(Header, Kai + R"(<tu><tuv xml:lang="ru-x-old"><seg>Да</seg></tuv><tuv xml:lang="ru"><seg>Ага</seg></tuv>)"
                           "</tu>\n"),
         "tm/bad.tmx:6: a unit without its source side: no tuv in ru-x-game, the language its srclang names"},
        // An entity that expands to itself a thousand times over, ten times.
        {"entities that expand without end",
         bytes(R"(<?xml version="1.0"?><!DOCTYPE tmx [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">)"
               R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
               R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
               R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">)"
               "]>\n<tmx version=\"1.4\">" +
               Header + R"(<body><tu><tuv xml:lang="ru-x-game"><seg>&d;</seg></tuv></tu></body></tmx>)"),
         "tm/bad.tmx:2: not well-formed XML: "},
    };
    for (const DamageCase& c : cases) {
        ScratchFolder scratch;
        ASSERT_TRUE(QDir().mkpath("tm"));
        writeFile("tm/bad.tmx", c.file);
        // Its name sorts after bad.tmx, so it is reached only if reading goes on past the damaged
        // file.
        writeFile("tm/good.tmx", tmx(Header, Kai));
        const TranslationMemory memory = readMemories(WorkspaceFolder(scratch.path().toStdString()));
        // Must stop the test on failure, since the next check indexes the first problem.
        ASSERT_EQ(memory.problems.size(), 1u) << c.what;
        // rfind from position 0 can match only at the start, which makes this a prefix test. The
        // rest of the message, such as the XML reader's own wording, is left open.
        EXPECT_EQ(memory.problems[0].message().rfind(c.problem, 0), 0u)
            << c.what << ": " << memory.problems[0].message();
        // Exactly one pair also shows that a damaged file gives none at all: several of them hold
        // the whole Kai unit ahead of the damage, and it would appear here twice.
        EXPECT_EQ(pairsOf(memory), std::vector<std::string>{"Кай: Постой! | Кай: Стой! | ru"}) << c.what;
    }
}

// The files of tm/ in the order of their names, in any case; a folder named like one,
// other files and no tm/ at all are no memory. An entity that names another file
// brings none of it in: the file that holds it is named.
TEST(TranslationMemory, FilesOfTheFolder)
{
    ScratchFolder scratch;
    // Has to run before tm/ is made below.
    EXPECT_TRUE(readMemories(WorkspaceFolder(scratch.path().toStdString())).pairs.empty()) << "no tm/";
    EXPECT_TRUE(readMemories(WorkspaceFolder(scratch.path().toStdString())).problems.empty()) << "no tm/";

    // Lies one level above tm/, where the entity in d.tmx points, so a reader that followed it
    // would find a real file.
    writeFile("secret.txt", bytes("password"));
    ASSERT_TRUE(QDir().mkpath("tm/folder.tmx"));
    writeFile("tm/b.tmx", tmx(Header, R"(<tu><tuv xml:lang="ru-x-game"><seg>Б</seg></tuv>)"
                                      R"(<tuv xml:lang="ru"><seg>b</seg></tuv></tu>)"));
    writeFile("tm/A.TMX", tmx(Header, R"(<tu><tuv xml:lang="ru-x-game"><seg>А</seg></tuv>)"
                                      R"(<tuv xml:lang="ru"><seg>a</seg></tuv></tu>)"));
    // Holds a valid unit, so reading it by mistake would show up as a third pair.
    writeFile("tm/c.tmx.bak", tmx(Header, Kai));
    writeFile("tm/notes.txt", bytes("not a memory"));
    const std::string outside = R"(<?xml version="1.0"?><!DOCTYPE tmx [<!ENTITY secret SYSTEM "../secret.txt">]>)";
    writeFile("tm/d.tmx", bytes(outside + R"(<tmx version="1.4">)" + Header +
                                R"(<body><tu><tuv xml:lang="ru-x-game"><seg>Г</seg></tuv>)"
                                R"(<tuv xml:lang="ru"><seg>&secret;</seg></tuv></tu></body></tmx>)"));

    const TranslationMemory memory = readMemories(WorkspaceFolder(scratch.path().toStdString()));
    // The unit Г is missing altogether, not kept with an empty target. The extra parentheses stop
    // the macro from splitting the list at its comma.
    EXPECT_EQ(pairsOf(memory), (std::vector<std::string>{"А | a | ru", "Б | b | ru"}));
    ASSERT_EQ(memory.pairs.size(), 2u);
    EXPECT_EQ(memory.pairs[0].file, "A.TMX");
    EXPECT_EQ(memory.pairs[1].file, "b.tmx");
    // A single problem also proves that folder.tmx and notes.txt were passed over without
    // complaint.
    EXPECT_EQ(problemsOf(memory), std::vector<std::string>{"tm/d.tmx:1: the entity &secret; stands for another "
                                                           "file, which is not read"});
}

} // namespace
} // namespace velmora::testing
