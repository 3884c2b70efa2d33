// A team's translation cycle on a copy of the demo workspace, with gettext's own
// tools as a team runs them: a template and a team's file, imports that may run
// again, a phrase changed in the editor, a newer game merged in with msgmerge. Every
// PO and POT file that export writes passes msgfmt --check.

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <map>

#include "cli/tool_run.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "exchange/phrase_fingerprint.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "support/demo_scripts.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

// A script the newer game adds: nothing in it is like a phrase of the demo.
std::vector<uint8_t> epilogueScript()
{
    return ScriptBuilder()
        .text(gameFontText("Ворон: Кар!") + "\x01" + gameFontText("Эпилог: утро над рекой."))
        .bytes({0x00})
        .build();
}

// The demo's intro as a newer game has it: its last phrase says one word otherwise,
// in as many letters, so that every offset stays.
std::vector<uint8_t> newerIntro(std::vector<uint8_t> intro)
{
    const std::vector<uint8_t> before = bytesOf(gameFontText("смотреть."));
    const std::vector<uint8_t> after = bytesOf(gameFontText("подходить"));
    const auto at = std::search(intro.begin(), intro.end(), before.begin(), before.end());
    EXPECT_NE(at, intro.end());
    if (at != intro.end())
        std::copy(after.begin(), after.end(), at);
    return intro;
}

class ExchangeCycle : public ExchangeWorkspace {
protected:
    void SetUp() override
    {
        for (const DemoScript& script : demoScripts())
            writeFile("old/" + script.fileName, script.bytes);
    }

    // One of gettext's tools; the dependency script installs them.
    static ToolRun gettext(const QString& tool, const QStringList& arguments)
    {
        const std::optional<ToolRun> run = runTool(tool, arguments);
        if (!run)
            ADD_FAILURE() << tool.toStdString() << " is not installed: scripts/install-dependencies installs gettext";
        return run.value_or(ToolRun{});
    }

    // velmora export with these arguments, its file held to msgfmt --check.
    static void exportChecked(const QStringList& arguments)
    {
        const ToolRun exported = runVelmora(QStringList{"export"} + arguments);
        ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
        const QString file = arguments.at(arguments.indexOf("-o") + 1);
        const ToolRun checked = gettext("msgfmt", {"--check", "-o", "/dev/null", file});
        EXPECT_EQ(checked.status, 0) << file.toStdString() << ": " << checked.err.toStdString();
    }

    // msgfmt's count of translated, fuzzy and untranslated entries.
    static std::string statistics(const QString& file)
    {
        return gettext("msgfmt", {"--statistics", "-o", "/dev/null", file})
            .err.trimmed()
            .split('\n')
            .last()
            .toStdString();
    }

    // Writes `translation` into the msgstr of the entry of `context`, as a translator's
    // editor does.
    static void translate(const std::string& path, const std::string& context, const QString& translation)
    {
        std::string po = text(path);
        const size_t at = po.find("msgctxt \"" + context + "\"\n");
        ASSERT_NE(at, std::string::npos) << context;
        const size_t begin = po.find("\nmsgstr ", at) + 1;
        size_t end = po.find("\n\n", begin);
        end = end == std::string::npos ? po.size() : end;
        while (end > begin && po[end - 1] == '\n')
            --end;
        QString quoted = translation;
        quoted.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n");
        po.replace(begin, end - begin, "msgstr \"" + quoted.toStdString() + "\"");
        writeFile(path, std::vector<uint8_t>(po.begin(), po.end()));
    }

    // The line of the msgstr of `context`, where import points.
    static int msgstrLine(const std::string& path, const std::string& context)
    {
        const std::string po = text(path);
        const size_t at = po.find("\nmsgstr ", po.find("msgctxt \"" + context + "\"\n"));
        return int(std::count(po.begin(), po.begin() + long(at), '\n')) + 2;
    }

    // Phrase `index` of old/NAME in readable letters.
    static QString phrase(const std::string& name, size_t index)
    {
        const LoadedScript loaded = loadFromDisk("old/" + name);
        const std::vector<std::string> texts = exchangedPhrases(loaded.ws, nullptr);
        return QString::fromStdString(windows1251ToUtf8(texts.at(index))).replace(QChar(LineSeparator), "\n");
    }

    // The entries of an exchange file by their context.
    static std::map<std::string, ExchangeEntry> entriesOf(const QString& path)
    {
        Result<ExchangeContent> read = readExchangeFile(path);
        EXPECT_TRUE(read.ok()) << read.error().message();
        std::map<std::string, ExchangeEntry> entries;
        for (ExchangeEntry& entry : read.ok() ? read.value().entries : std::vector<ExchangeEntry>())
            entries[entry.script.toStdString() + ":" + std::to_string(entry.index)] = std::move(entry);
        return entries;
    }

    // A translation of the entry of `context`: a line of any phrase's limit.
    static QString translationOf(const std::string& context)
    {
        return QString::fromUtf8("Перевод ") + QString::fromStdString(context);
    }
};

// The first story: the even entries translated and imported, the rest translated in
// the same file and imported again. Both end with exit 0 and every translation applied.
TEST_F(ExchangeCycle, HalfAFileThenTheRestOfIt)
{
    exportChecked({"--rus", "-o", "t.po"});
    std::map<std::string, ExchangeEntry> entries = entriesOf("t.po");
    ASSERT_EQ(entries.size(), 23u);
    for (bool even : {true, false}) {
        int n = 0;
        for (const auto& [context, entry] : entries) {
            if ((n++ % 2 == 0) == even)
                translate("t.po", context, translationOf(context));
        }
        const ToolRun imported = runVelmora({"import", "--rus", "t.po"});
        EXPECT_EQ(imported.status, 0) << imported.out.toStdString() << imported.err.toStdString();
        // Nothing refused; the checks warn where a translation has other lines or end
        // punctuation than its original.
        for (const QByteArray& line : imported.err.split('\n')) {
            EXPECT_TRUE(line.isEmpty() || (line.contains(": warning: ") &&
                                           (line.contains("end-punctuation") || line.contains("line-count"))))
                << line.toStdString();
        }
    }
    for (const auto& [context, entry] : entries)
        EXPECT_EQ(phrase(entry.script.toStdString(), size_t(entry.index)), translationOf(context)) << context;
}

// The second story: after an import, a fresh export still has the game's text as its
// sources, so the team's file merges with it without a fuzzy or an obsolete entry,
// and imports again.
TEST_F(ExchangeCycle, ATeamsFileMergesWithTheExportAfterAnImport)
{
    exportChecked({"--rus", "-o", "team.po"});
    const std::map<std::string, ExchangeEntry> entries = entriesOf("team.po");
    for (const auto& [context, entry] : entries)
        translate("team.po", context, translationOf(context));
    ASSERT_EQ(runVelmora({"import", "--rus", "team.po"}).status, 0);

    exportChecked({"--rus", "-o", "fresh.po"});
    exportChecked({"--rus", "-o", "fresh.pot"});
    for (const auto& [context, entry] : entriesOf("fresh.po")) {
        EXPECT_EQ(entry.source, entries.at(context).source) << context;
        EXPECT_EQ(entry.translation, translationOf(context)) << context;
    }
    const ToolRun merged = gettext("msgmerge", {"--previous", "-o", "merged.po", "team.po", "fresh.pot"});
    ASSERT_EQ(merged.status, 0) << merged.err.toStdString();
    EXPECT_EQ(statistics("merged.po"), "23 translated messages.");
    EXPECT_EQ(text("merged.po").find("#~"), std::string::npos) << "an obsolete entry";

    const auto written = filesIn({"old", "orig"});
    const ToolRun imported = runVelmora({"import", "merged.po"});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains("intro.ovl: 0 phrases replaced, 5 already applied"))
        << imported.out.toStdString();
    EXPECT_EQ(filesIn({"old", "orig"}), written);
}

// The whole cycle, twice round, with gettext's own tools for the newer game: the
// originals taken with `originals --from` and the team's file merged with msgmerge, as
// a team that keeps to gettext may still do (the README walks `velmora update`).
TEST_F(ExchangeCycle, TwiceRoundWithGettextsTools)
{
    // The template and the team's file; every script in the game's font codes yet.
    exportChecked({"--rus", "-o", "velmora.pot"});
    exportChecked({"--rus", "-o", "team.po"});
    EXPECT_EQ(statistics("velmora.pot"), "0 translated messages, 23 untranslated messages.");

    // Some entries translated and imported; import keeps the originals on its way.
    std::map<std::string, QString> done;
    for (const std::string context : {"intro.ovl:0", "intro.ovl:2", "crossroads.ovl:0", "notes.ovl:1"}) {
        translate("team.po", context, translationOf(context));
        done[context] = translationOf(context);
    }
    const ToolRun first = runVelmora({"import", "--rus", "team.po"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("intro.ovl: 2 phrases replaced\n")) << first.out.toStdString();
    EXPECT_TRUE(QFile::exists("orig/intro.ovl"));

    // The same file again: exit 0, not a byte changed.
    const auto written = filesIn({"old", "orig"});
    const ToolRun again = runVelmora({"import", "--rus", "team.po"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("intro.ovl: 0 phrases replaced, 2 already applied\n")) << again.out.toStdString();
    EXPECT_EQ(filesIn({"old", "orig"}), written);

    // More translated in the same file: only the new entries apply.
    for (const std::string context : {"intro.ovl:1", "crossroads.ovl:7"}) {
        translate("team.po", context, translationOf(context));
        done[context] = translationOf(context);
    }
    const ToolRun more = runVelmora({"import", "--rus", "team.po"});
    EXPECT_EQ(more.status, 0) << more.err.toStdString();
    EXPECT_TRUE(more.out.contains("intro.ovl: 1 phrase replaced, 2 already applied\n")) << more.out.toStdString();
    EXPECT_TRUE(more.out.contains("crossroads.ovl: 1 phrase replaced, 1 already applied\n")) << more.out.toStdString();

    // A phrase changed in the editor after the export is refused with both texts; the
    // rest of its script is imported.
    writeFile("edits.json", bytesOf(R"([{"index": 3, "lines": ["Kai: Wait! What light is that?"]}])"));
    ASSERT_EQ(runVelmora({"apply", "old/intro.ovl", "--edits", "edits.json"}).status, 0);
    translate("team.po", "intro.ovl:3", translationOf("intro.ovl:3"));
    translate("team.po", "intro.ovl:4", translationOf("intro.ovl:4"));
    done["intro.ovl:4"] = translationOf("intro.ovl:4");
    const ToolRun refused = runVelmora({"import", "--rus", "team.po"});
    EXPECT_EQ(refused.status, 3);
    const QByteArray line = QByteArray::number(msgstrLine("team.po", "intro.ovl:3"));
    EXPECT_TRUE(
        refused.err.contains("team.po:" + line +
                             ": error: intro.ovl, phrase 3: changed since the export (the phrase now: \"Kai: Wait! "
                             "What light is that?\"; the translation: \"" +
                             translationOf("intro.ovl:3").toUtf8() + "\")"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.out.contains("intro.ovl: 1 phrase replaced, 3 already applied, 1 refused\n"))
        << refused.out.toStdString();
    EXPECT_EQ(phrase("intro.ovl", 3), "Kai: Wait! What light is that?");
    // The translator keeps the editor's text, and the file is clean again.
    translate("team.po", "intro.ovl:3", "Kai: Wait! What light is that?");
    done["intro.ovl:3"] = "Kai: Wait! What light is that?";
    ASSERT_EQ(runVelmora({"import", "--rus", "team.po"}).status, 0);

    // A newer game: a new script, and the last phrase of intro.ovl changed.
    ASSERT_TRUE(QDir().mkpath("game"));
    for (const DemoScript& script : demoScripts())
        writeFile("game/" + script.fileName, script.fileName == "intro.ovl" ? newerIntro(script.bytes) : script.bytes);
    writeFile("game/epilogue.ovl", epilogueScript());
    writeFile("old/epilogue.ovl", epilogueScript());
    const ToolRun taken = runVelmora({"originals", "--from", "game"});
    ASSERT_EQ(taken.status, 0) << taken.err.toStdString();
    EXPECT_TRUE(taken.out.contains("orig/intro.ovl\n")) << taken.out.toStdString();

    // The template again, merged into the team's file.
    exportChecked({"--rus", "-o", "velmora.pot"});
    const ToolRun merged = gettext("msgmerge", {"--previous", "-o", "team.po", "team.po", "velmora.pot"});
    ASSERT_EQ(merged.status, 0) << merged.err.toStdString();
    EXPECT_EQ(statistics("team.po"), "7 translated messages, 1 fuzzy translation, 17 untranslated messages.");
    EXPECT_EQ(text("team.po").find("#~"), std::string::npos) << "an obsolete entry";
    std::map<std::string, ExchangeEntry> entries = entriesOf("team.po");
    ASSERT_EQ(entries.size(), 25u);
    for (const std::string context : {"epilogue.ovl:0", "epilogue.ovl:1"})
        EXPECT_TRUE(entries[context].translation.isEmpty() && !entries[context].fuzzy) << context;
    EXPECT_TRUE(entries["intro.ovl:4"].fuzzy);
    EXPECT_EQ(entries["intro.ovl:4"].source, QString::fromUtf8("Мира: Не знаю. Лучше не подходить"));
    EXPECT_NE(text("team.po").find("#| msgid \"Мира: Не знаю. Лучше не смотреть.\""), std::string::npos);
    for (const auto& [context, translation] : done)
        EXPECT_EQ(entries[context].translation, translation) << context;

    // Import tells of the fuzzy entry and leaves its phrase as it is.
    const ToolRun fuzzy = runVelmora({"import", "team.po"});
    EXPECT_EQ(fuzzy.status, 0) << fuzzy.err.toStdString();
    EXPECT_TRUE(fuzzy.err.contains("team.po:" + QByteArray::number(msgstrLine("team.po", "intro.ovl:4")) +
                                   ": warning: intro.ovl, phrase 4: fuzzy, not imported"))
        << fuzzy.err.toStdString();
    EXPECT_TRUE(fuzzy.out.contains("1 fuzzy entry not imported")) << fuzzy.out.toStdString();
    EXPECT_EQ(phrase("intro.ovl", 4), done["intro.ovl:4"]);

    // Round two: the fuzzy entry revised and confirmed, the new script translated.
    translate("team.po", "intro.ovl:4", QString::fromUtf8("Мира: Не знаю. Лучше не подходить."));
    const ToolRun confirmed = gettext("msgattrib", {"--clear-fuzzy", "--clear-previous", "-o", "team.po", "team.po"});
    ASSERT_EQ(confirmed.status, 0) << confirmed.err.toStdString();
    translate("team.po", "epilogue.ovl:0", QString::fromUtf8("Ворон: Кар-кар!"));
    translate("team.po", "epilogue.ovl:1", QString::fromUtf8("Эпилог: утро над рекой, тишина."));
    const ToolRun second = runVelmora({"import", "team.po"});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("intro.ovl: 1 phrase replaced, 4 already applied\n")) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains("epilogue.ovl: 2 phrases replaced\n")) << second.out.toStdString();
    EXPECT_EQ(phrase("intro.ovl", 4), QString::fromUtf8("Мира: Не знаю. Лучше не подходить."));
    EXPECT_EQ(phrase("epilogue.ovl", 1), QString::fromUtf8("Эпилог: утро над рекой, тишина."));
    EXPECT_EQ(runVelmora({"import", "team.po"}).status, 0);
}

// A template by its name or by --format, to a file or to standard output.
TEST_F(ExchangeCycle, ExportWritesATemplateByNameOrFormat)
{
    const ToolInput epoch{{}, {}, {"SOURCE_DATE_EPOCH=1700000000"}};
    ASSERT_EQ(runVelmora({"export", "-o", "velmora.pot"}, epoch).status, 0);
    const ToolRun shown = runVelmora({"export", "--format", "pot"}, epoch);
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    const std::vector<uint8_t> named = readBack("velmora.pot");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(named.data()), qsizetype(named.size())), shown.out);
    EXPECT_TRUE(shown.out.contains("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n"));
    EXPECT_TRUE(shown.out.contains("\"POT-Creation-Date: 2023-11-14 22:13+0000\\n\""));
    EXPECT_EQ(statistics("velmora.pot"), "0 translated messages, 23 untranslated messages.");
    // A team's file named otherwise is a PO file still.
    ASSERT_EQ(runVelmora({"export", "--format", "po", "-o", "team.pot"}, epoch).status, 0);
    EXPECT_FALSE(text("team.pot").starts_with("#"));
}

} // namespace
} // namespace velmora::testing
