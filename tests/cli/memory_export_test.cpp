// velmora export --format tmx: a translation memory that translate-toolkit reads as
// its own and velmora reads back from tm/, every byte of a phrase kept, each distinct
// pair of original and translation once, and the languages of its two sides.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "exchange/translation_memory.h"

namespace velmora::testing {
namespace {

struct Unit {
    QString source;
    QString target;

    bool operator==(const Unit&) const = default;
};

void PrintTo(const Unit& unit, std::ostream* out)
{
    *out << '{' << unit.source.toStdString() << " | " << unit.target.toStdString() << '}';
}

// Reads a TMX file with translate-toolkit's own TMX store and prints its header's
// srclang and, per unit, its source, its target and the xml:lang of each tuv.
const char* const ToolkitReader = R"(
import json, sys
from translate.storage import tmx
store = tmx.tmxfile.parsefile(sys.argv[1])
lang = '{http://www.w3.org/XML/1998/namespace}lang'
units = [[u.source, u.target] + [n.get(lang) for n in u.getlanguageNodes()] for u in store.units]
print(json.dumps({'srclang': store.document.getroot().find('header').get('srclang'), 'units': units}))
)";

class MemoryExport : public ExchangeWorkspace {
protected:
    // Four scripts, old/again.ovl a copy of old/dialogue.ovl, with translations: the
    // original "Hello\nthere" four times, twice translated alike in different scripts
    // and once otherwise; XML's own characters; the escapes of control bytes, 0x98 and
    // backslashes.
    void SetUp() override
    {
        writeAllScripts();
        writeFile("old/again.ovl", dialogueScript());
        // Import keeps no original of a script in Windows-1251 letters.
        ASSERT_TRUE(QDir().mkpath("orig"));
        writeFile("orig/awkward.ovl", awkwardScript());
        ASSERT_TRUE(QDir().mkpath("tm"));
        std::vector<ExchangeEntry> entries = exportOld();
        entryOf(entries, "dialogue.ovl", 0).translation = "Да";
        entryOf(entries, "dialogue.ovl", 2).translation = "Привет\nтам";
        entryOf(entries, "dialogue.ovl", 5).translation = "Привет\nтам";
        entryOf(entries, "dialogue.ovl", 6).translation = "Конец <&> \"всё\" ]]>";
        entryOf(entries, "again.ovl", 2).translation = "Здравствуй\nже";
        entryOf(entries, "again.ovl", 5).translation = "Привет\nтам";
        ExchangeEntry& menu = entryOf(entries, "awkward.ovl", 0);
        ExchangeEntry& run = entryOf(entries, "awkward.ovl", 1);
        ASSERT_EQ(menu.source, "M\\x05\\x7F\\x0AX");
        ASSERT_EQ(run.source, "\\x0AA\\\\x41\\\\\\x98#@я");
        menu.translation = "Ж\\x05\\x7F\\x0AX";
        run.translation = "\\x0AБ\\\\x41\\\\\\x98#@я";
        const ImportReport report = importThrough(entries, ExchangeFormat::Po);
        ASSERT_TRUE(report.allApplied());
    }

    // In the order export meets them: the scripts by name, each in phrase order.
    static std::vector<Unit> expectedUnits()
    {
        return {
            {"Hello\nthere", "Здравствуй\nже"},
            {"Hello\nthere", "Привет\nтам"},
            {"M\\x05\\x7F\\x0AX", "Ж\\x05\\x7F\\x0AX"},
            {"\\x0AA\\\\x41\\\\\\x98#@я", "\\x0AБ\\\\x41\\\\\\x98#@я"},
            {"Yes", "Да"},
            {"End", "Конец <&> \"всё\" ]]>"},
        };
    }

    // The pairs read from tm/, as units, with their target language and file.
    static std::vector<Unit> unitsInTm(const QString& targetLanguage, const QString& file)
    {
        const TranslationMemory memory = readMemories(WorkspaceFolder::current());
        for (const FileError& problem : memory.problems)
            ADD_FAILURE() << problem.message();
        std::vector<Unit> units;
        for (const MemoryPair& pair : memory.pairs) {
            EXPECT_EQ(pair.targetLanguage, targetLanguage);
            EXPECT_EQ(pair.file, file);
            units.push_back({pair.source, pair.target});
        }
        return units;
    }
};

TEST_F(MemoryExport, ReadByTranslateToolkitAndFromTm)
{
    const ToolRun exported = runVelmora({"export", "--format", "tmx", "-o", "tm/team.tmx"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(unitsInTm("ru", "team.tmx"), expectedUnits());

    // Debian's translate-toolkit belongs to Debian's python3, which need not come first.
    const std::optional<ToolRun> toolkit = runTool("/usr/bin/python3", {"-c", ToolkitReader, "tm/team.tmx"});
    ASSERT_TRUE(toolkit && toolkit->status == 0)
        << "translate-toolkit reads no TMX; scripts/install-dependencies installs it\n"
        << (toolkit ? toolkit->err.toStdString() : "");
    const QJsonObject read = QJsonDocument::fromJson(toolkit->out).object();
    EXPECT_EQ(read["srclang"].toString(), "ru-x-game");
    std::vector<Unit> units;
    for (const QJsonValue& unit : read["units"].toArray()) {
        const QJsonArray fields = unit.toArray();
        units.push_back({fields[0].toString(), fields[1].toString()});
        EXPECT_EQ(fields.size(), 4) << "two tuvs";
        EXPECT_EQ(fields[2].toString(), "ru-x-game") << "the source first";
        EXPECT_EQ(fields[3].toString(), "ru");
    }
    EXPECT_EQ(units, expectedUnits());

    // Import takes phrases; a memory names none.
    const ToolRun imported = runVelmora({"import", "tm/team.tmx"});
    EXPECT_EQ(imported.status, 2);
    EXPECT_TRUE(imported.err.contains("tm/team.tmx: a translation memory (TMX) names no phrase"))
        << imported.err.toStdString();
}

TEST_F(MemoryExport, LanguagesOfTheTwoSides)
{
    struct LanguageCase {
        const char* what;
        QStringList arguments;
        int status;
        QString source = {}; // the header's srclang and the first tuv's xml:lang
        QString target = {};
        QByteArray err = {};
    };
    const LanguageCase cases[] = {
        {"by default", {"-o", "tm/m.tmx"}, 0, "ru-x-game", "ru"},
        {"both named, the form told by --format",
         {"--format", "TMX", "-o", "tm/m.xml", "--source-lang", "ru-x-old", "--target-lang", "ru-RU"},
         0,
         "ru-x-old",
         "ru-RU"},
        {"the target alone", {"-o", "tm/m.tmx", "--target-lang", "uk"}, 0, "ru-x-game", "uk"},
        {"one language for both, in two cases",
         {"-o", "tm/m.tmx", "--source-lang", "RU", "--target-lang", "ru"},
         1,
         {},
         {},
         "the source and the target language are both RU"},
        {"no language tag", {"-o", "tm/m.tmx", "--target-lang", "ru RU"}, 1, {}, {}, "'ru RU' is no language tag"},
        {"a language for a PO file",
         {"-o", "team.po", "--source-lang", "en"},
         1,
         {},
         {},
         "--source-lang and --target-lang belong to a translation memory"},
    };
    for (const LanguageCase& c : cases) {
        QDir("tm").removeRecursively();
        ASSERT_TRUE(QDir().mkpath("tm"));
        const ToolRun run = runVelmora(QStringList{"export"} + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << c.what << ": " << run.err.toStdString();
        if (c.status != 0) {
            EXPECT_TRUE(QDir("tm").isEmpty()) << c.what;
            continue;
        }
        const QString file = QDir("tm").entryList(QDir::Files).value(0);
        const std::string written = text("tm/" + file.toStdString());
        EXPECT_NE(written.find("srclang=\"" + c.source.toStdString() + "\""), std::string::npos) << c.what;
        if (!file.endsWith(".tmx")) // the reader of tm/ looks at *.tmx alone
            QDir("tm").rename(file, "m.tmx");
        EXPECT_EQ(unitsInTm(c.target, "m.tmx"), expectedUnits()) << c.what;
    }
}

// The same scripts export to the same bytes, the header's creation date too.
TEST_F(MemoryExport, SameScriptsSameBytes)
{
    const ToolInput epoch{{}, {}, {"SOURCE_DATE_EPOCH=86400"}};
    const ToolRun first = runVelmora({"export", "--format", "tmx"}, epoch);
    const ToolRun second = runVelmora({"export", "--format", "tmx"}, epoch);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, second.out);
    EXPECT_TRUE(first.out.contains("creationdate=\"19700102T000000Z\"")) << first.out.toStdString();
}

} // namespace
} // namespace velmora::testing
