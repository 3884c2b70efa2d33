// The index of velmora.db: what it holds of each script (as the session works it out),
// read again only when a file's bytes changed, and a change that no record explains
// recorded as `outside`.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <functional>

#include "format/phrase_entry.h"
#include "project/phrase_history.h"
#include "project/script_index.h"
#include "session/phrase_rows.h"
#include "session/script_progress.h"
#include "support/loaded_script.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

class ScriptIndex : public ::testing::Test {
protected:
    ScriptIndex() { QDir().mkdir("orig"); }

    static IndexedScript indexed(const std::string& name)
    {
        IndexRead read = readIndexedScript(name);
        EXPECT_TRUE(read.outcome.done()) << read.outcome.reason;
        return read.script.value_or(IndexedScript{});
    }

    static std::vector<HistoryRecord> history(const std::string& name)
    {
        HistoryRead read = readHistory(name, std::nullopt);
        EXPECT_TRUE(read.outcome.done()) << read.outcome.reason;
        return read.records;
    }

    // The game's script, and the same script after RUS with its second phrase translated.
    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "..."});
    const std::vector<std::string> translated = {windows1251Text("Мира: Ты пришёл."), "Kai: Yes.", "..."};

private:
    ScratchFolder scratch_;
};

TEST_F(ScriptIndex, HoldsEachPhraseAsTheGridShowsItAndTheCountsOfTheList)
{
    writeFile("orig/a.ovl", runScript(game));
    writeFile("old/a.ovl", runScript(translated));
    writeFile("old/b.ovl", runScript(game)); // no original
    const IndexRefresh refresh = refreshWholeIndex();
    ASSERT_TRUE(refresh.outcome.done()) << refresh.outcome.reason;
    EXPECT_EQ(refresh.reindexed.size(), 2u);

    for (const std::string name : {"a.ovl", "b.ovl"}) {
        SCOPED_TRACE(name);
        const LoadedScript loaded = loadImage(readBack("old/" + name));
        const std::optional<ScriptOriginal> original = readOriginal(name);
        const std::vector<PhraseRow> rows = phraseRows(loaded.ws, original ? &*original : nullptr, name, {});
        const IndexedScript script = indexed(name);
        EXPECT_TRUE(script.loads);
        ASSERT_EQ(script.phrases.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(script.phrases[i].kind, PhraseKind::Dialogue);
            EXPECT_EQ(script.phrases[i].text, entryText(loaded.ws.Entries[i]));
            EXPECT_EQ(script.phrases[i].readable, rows[i].text);
            EXPECT_EQ(script.phrases[i].original, rows[i].original);
            EXPECT_EQ(script.phrases[i].state, rows[i].state);
            EXPECT_EQ(script.phrases[i].translatable, rows[i].needsTranslation);
        }
        const TranslationProgress counted = *scriptProgress(name);
        EXPECT_EQ(script.progress.translated, counted.translated);
        EXPECT_EQ(script.progress.translatable, counted.translatable);
    }
    EXPECT_EQ(indexed("a.ovl").phrases[1].state, PhraseState::Translated);
    EXPECT_EQ(indexed("a.ovl").progress.translated, 1u);

    const ScriptList list = listIndexedScripts();
    ASSERT_EQ(list.scripts.size(), 2u);
    EXPECT_TRUE(list.scripts[0].indexed);
    ASSERT_TRUE(list.scripts[0].progress);
    EXPECT_EQ(list.scripts[0].progress->translated, 1u);
    EXPECT_EQ(list.scripts[0].progress->translatable, 2u);
}

// The whole game's progress sums the index's counts as they stand, without reading a
// file the index holds (a refresh brings them up to date first); a script the index
// does not hold yet is counted from its files, and one that does not load not at all.
TEST_F(ScriptIndex, TheWholeGamesProgressIsTheIndexsCountsAndTheFilesOfWhatItLacks)
{
    for (const std::string name : {"a.ovl", "b.ovl", "c.ovl"})
        writeFile("orig/" + name, runScript(game));
    writeFile("old/a.ovl", runScript(translated));
    writeFile("old/b.ovl", runScript(game));
    writeFile("old/broken.ovl", {0x0A, 0x00, 0x40}); // cut off inside its header
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    EXPECT_EQ(gameProgressText(wholeGameProgress()), "1 of 4 phrases translated in 2 scripts");

    // Not refreshed: b.ovl translated since counts as the index has it; c.ovl, not in
    // the index yet, from its files.
    writeLater("old/b.ovl", runScript(translated));
    writeFile("old/c.ovl", runScript(translated));
    const GameProgress stale = wholeGameProgress();
    EXPECT_EQ(stale.phrases.translated, 1u + 0u + 1u);
    EXPECT_EQ(stale.phrases.translatable, 2u + 2u + 2u);
    EXPECT_EQ(stale.scripts, 3u);
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    EXPECT_EQ(gameProgressText(wholeGameProgress()), "3 of 6 phrases translated in 3 scripts");
}

TEST_F(ScriptIndex, AScriptIsReadAgainOnlyWhenItsBytesOrItsOriginalsChanged)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        size_t reindexed;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, 0},
        {"touched: a new time, the same bytes", [] { touchLater("old/a.ovl"); }, 0},
        {"copied over with the same bytes", [this] { writeLater("old/a.ovl", runScript(translated)); }, 0},
        // Written again within the tick of the file system's clock: the time tells
        // nothing, so a file written that soon before it was looked at is read again.
        {"other bytes of the same size at the same time",
         [] {
             const auto time = std::filesystem::last_write_time("old/a.ovl");
             writeFile("old/a.ovl", runScript({windows1251Text("Мира: Ты пришёл."), "Kai: Yep.", "..."}));
             std::filesystem::last_write_time("old/a.ovl", time);
         },
         1},
        {"other bytes",
         [] {
             writeLater("old/a.ovl", runScript({"Mira: You came.", "Kai: Yes.", "..."}));
         },
         1},
        {"its original given", [this] { writeLater("orig/a.ovl", runScript(game)); }, 1},
        {"its original touched", [] { touchLater("orig/a.ovl"); }, 0},
        {"its original taken away", [] { QFile::remove("orig/a.ovl"); }, 1},
    };
    writeFile("old/a.ovl", runScript(translated));
    ASSERT_EQ(refreshWholeIndex().reindexed.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const IndexRefresh refresh = refreshWholeIndex();
        EXPECT_TRUE(refresh.outcome.done()) << refresh.outcome.reason;
        EXPECT_EQ(refresh.reindexed.size(), c.reindexed);
        // Read or not, the list has its counts.
        EXPECT_TRUE(listIndexedScripts().scripts.at(0).progress);
    }
    // The original came and went, and the states with it; the phrases' texts changed
    // only where other programs wrote them.
    const std::vector<HistoryRecord> records = history("a.ovl");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].source.kind, ChangeKind::Outside);
    EXPECT_EQ(PhraseChange({records[0].index, records[0].before, records[0].after}),
              PhraseChange({1, "Kai: Yes.", "Kai: Yep."}));
    EXPECT_EQ(PhraseChange({records[1].index, records[1].before, records[1].after}),
              PhraseChange({0, windows1251Text("Мира: Ты пришёл."), "Mira: You came."}));
    EXPECT_EQ(indexed("a.ovl").phrases[0].state, PhraseState::Unknown);
}

TEST_F(ScriptIndex, AChangeNoRecordExplainsIsRecordedAsOutsideOncePerPhrase)
{
    writeFile("old/a.ovl", runScript(game));
    ASSERT_EQ(refreshWholeIndex().outsideChanges, 0u); // the first sight of a script explains itself
    struct Case {
        const char* what;
        std::vector<std::string> phrases;
        std::vector<PhraseChange> recorded;
    };
    const std::string none;
    const std::vector<Case> cases = {
        {"one phrase translated by another program", {game[0], "Kai: Yes.", game[2]}, {{1, game[1], "Kai: Yes."}}},
        {"a phrase added at the end: from an empty text", {game[0], "Kai: Yes.", game[2], "New."}, {{3, none, "New."}}},
        {"another script in its place, shorter: held by index, the rest to an empty text",
         {"Other.", "Kai: Yes."},
         {{0, game[0], "Other."}, {2, game[2], none}, {3, "New.", none}}},
    };
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLater("old/a.ovl", runScript(c.phrases));
        const IndexRefresh refresh = refreshWholeIndex();
        EXPECT_EQ(refresh.outsideChanges, c.recorded.size());
        const std::vector<HistoryRecord> records = history("a.ovl");
        ASSERT_EQ(records.size(), before + c.recorded.size());
        for (size_t i = 0; i < c.recorded.size(); ++i) {
            const HistoryRecord& record = records[before + i];
            EXPECT_EQ(PhraseChange({record.index, record.before, record.after}), c.recorded[i]);
            EXPECT_EQ(record.source, ChangeSource{});
            EXPECT_EQ(record.script, "a.ovl");
        }
        before = records.size();
        // Found once: the next refresh finds nothing new.
        EXPECT_EQ(refreshWholeIndex().outsideChanges, 0u);
    }
}

TEST_F(ScriptIndex, AScriptThatStopsLoadingKeepsItsPhrasesUntilItLoadsAgain)
{
    writeFile("old/a.ovl", runScript(game));
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    // Cut off inside its header: it loads no longer, and nothing is recorded.
    writeLater("old/a.ovl", {0x0A, 0x00, 0x40});
    EXPECT_EQ(refreshWholeIndex().outsideChanges, 0u);
    EXPECT_FALSE(indexed("a.ovl").loads);
    EXPECT_FALSE(listIndexedScripts().scripts.at(0).progress);
    // Mended with one phrase changed: only that phrase is found changed.
    writeLater("old/a.ovl", runScript({game[0], "Kai: Yes.", game[2]}));
    EXPECT_EQ(refreshWholeIndex().outsideChanges, 1u);
    EXPECT_EQ(history("a.ovl").at(0).index, 1u);
}

TEST_F(ScriptIndex, AScriptGoneFromOldDropsOutAndKeepsItsHistory)
{
    writeFile("old/a.ovl", runScript(game));
    writeFile("old/b.ovl", runScript(game));
    ASSERT_EQ(refreshWholeIndex().reindexed.size(), 2u);
    ASSERT_TRUE(recordChanges("a.ovl", {{1, game[1], game[1]}}, ChangeSource{ChangeKind::Apply},
                              QDateTime::currentDateTimeUtc())
                    .done());
    QFile::remove("old/a.ovl");
    // Refreshing another script is enough to see it gone.
    const IndexRefresh refresh = refreshIndex({"b.ovl"});
    EXPECT_EQ(refresh.dropped, 1u);
    EXPECT_FALSE(readIndexedScript("a.ovl").script);
    EXPECT_EQ(history("a.ovl").size(), 1u);
    // A name old/ does not list is not indexed.
    EXPECT_EQ(refreshIndex({"a.ovl", "../a.ovl"}).reindexed.size(), 0u);
}

TEST_F(ScriptIndex, AWorkspaceWithoutOldIsLeftAlone)
{
    QDir().rmdir("old");
    EXPECT_TRUE(refreshWholeIndex().outcome.done());
    EXPECT_FALSE(QFile::exists(QString::fromLatin1(ProjectDatabaseName.data())));
}

} // namespace
} // namespace velmora::testing
