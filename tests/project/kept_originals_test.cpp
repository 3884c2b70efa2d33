// The originals the index keeps worked out: the same original as its file gives, taken
// from velmora.db only while orig/NAME is the file it was made of, and kept by an index
// made before originals were.

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <filesystem>
#include <functional>

#include "load/load_script.h"
#include "project/kept_originals.h"
#include "project/original_form.h"
#include "project/script_index.h"
#include "project/sqlite_connection.h"
#include "session/outdated_marks.h"
#include "support/demo_scripts.h"
#include "support/original_scripts.h"
#include "support/scratch_folder.h"
#include "workspace/silent_port.h"

namespace velmora::testing {
namespace {

void expectSameOriginal(const ScriptOriginal& kept, const ScriptOriginal& made)
{
    EXPECT_EQ(kept.entries, made.entries);
    EXPECT_EQ(kept.kinds, made.kinds);
    EXPECT_EQ(kept.decoded, made.decoded);
    EXPECT_EQ(kept.saved, made.saved);
    EXPECT_EQ(kept.hasLetters, made.hasLetters);
}

TEST(OriginalForm, GivesBackTheOriginalItWasMadeOf)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> scripts = {
        {"from the game", gameScript()}, {"typed", typedScript()}, {"plain", plainScript()}};
    for (DemoScript& demo : demoScripts())
        scripts.emplace_back(demo.fileName, std::move(demo.bytes));
    for (const auto& [what, image] : scripts) {
        SCOPED_TRACE(what);
        const std::optional<ScriptOriginal> made = originalOf(image);
        ASSERT_TRUE(made);
        const std::optional<ScriptOriginal> kept = originalOfForm(originalForm(*made));
        ASSERT_TRUE(kept);
        expectSameOriginal(*kept, *made);
    }
    // The phrase that begins with я is read back by Save otherwise than RUS leaves it.
    const ScriptOriginal game = *originalOf(gameScript());
    EXPECT_NE(game.saved, game.decoded);
}

TEST(OriginalForm, ADamagedFormIsNotBelieved)
{
    const std::string form = originalForm(*originalOf(gameScript()));
    for (size_t size = 0; size < form.size(); ++size)
        EXPECT_FALSE(originalOfForm(std::string_view(form).substr(0, size))) << "cut to " << size;
    EXPECT_FALSE(originalOfForm(form + "x"));
    std::string otherVersion = form;
    otherVersion[0] = char(otherVersion[0] + 1);
    EXPECT_FALSE(originalOfForm(otherVersion));
}

class KeptOriginalsTest : public ::testing::Test {
protected:
    KeptOriginalsTest() { QDir().mkdir("orig"); }

    // Written a while ago, so that the index takes the files as settled.
    static void writeSettled(const std::string& path, const std::vector<uint8_t>& bytes, std::chrono::hours ago)
    {
        writeFile(path, bytes);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - ago);
    }

    static void execute(const std::string& sql, const std::string& blob = {})
    {
        SqliteConnection db("velmora.db", SqliteConnection::Mode::ReadWrite, 0);
        SqliteStatement statement = db.prepare(sql);
        if (!blob.empty())
            statement.bindBlob(1, blob);
        statement.run();
        ASSERT_TRUE(db.ok()) << db.error()->message;
    }

    static int64_t keptForms()
    {
        SqliteConnection db("velmora.db", SqliteConnection::Mode::ReadOnly, 0);
        return db.integer("SELECT count(*) FROM original_form");
    }

private:
    ScratchFolder scratch_;
};

TEST_F(KeptOriginalsTest, TakesTheIndexsOriginalOnlyWhileOrigHoldsTheFileItWasMadeOf)
{
    writeSettled("orig/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/a.ovl", gameScript(), std::chrono::hours(2));
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    ASSERT_EQ(keptForms(), 1);
    expectSameOriginal(*KeptOriginals({}).read("a.ovl"), *readOriginal("a.ovl"));

    // Another original's form in its place shows where a read takes it from.
    const ScriptOriginal typed = *originalOf(typedScript());
    execute("UPDATE original_form SET form = ?1", originalForm(typed));
    expectSameOriginal(*KeptOriginals({}).read("a.ovl"), typed);

    // orig/a.ovl written since: its file, not the index.
    writeSettled("orig/a.ovl", gameScript(), std::chrono::hours(1));
    expectSameOriginal(*KeptOriginals({}).read("a.ovl"), *readOriginal("a.ovl"));
}

// The marks that a newer game left beside an original come with its kept form, and
// an original without them reads none.
TEST_F(KeptOriginalsTest, TheOutdatedMarksBesideAKeptOriginalComeWithIt)
{
    writeSettled("orig/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("orig/b.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/b.ovl", gameScript(), std::chrono::hours(2));
    const OutdatedMarks marks{{1, OutdatedMark{"the earlier text", "its translation"}}};
    ASSERT_FALSE(writeOutdatedMarks("a.ovl", marks));
    std::filesystem::last_write_time(outdatedMarksPath("a.ovl"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    // Forms that no file gives show that the reads below take the index's.
    execute("UPDATE original_form SET form = ?1", originalForm(*originalOf(typedScript())));

    const KeptOriginals originals({});
    const std::optional<ScriptOriginal> marked = originals.read("a.ovl");
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->entries, originalOf(typedScript())->entries);
    EXPECT_EQ(marked->outdated, marks);
    const std::optional<ScriptOriginal> unmarked = originals.read("b.ovl");
    ASSERT_TRUE(unmarked);
    EXPECT_EQ(unmarked->entries, originalOf(typedScript())->entries);
    EXPECT_TRUE(unmarked->outdated.empty());
}

// A saved script's rows take the index's hash of its original while the original's
// side is as the index knew it; once a file of that side changes, they take it from
// the files, as a fresh index would.
TEST_F(KeptOriginalsTest, ASavedScriptsRowsTakeTheIndexsHashOnlyWhileItsOriginalIsUnchanged)
{
    writeSettled("orig/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/a.ovl", gameScript(), std::chrono::hours(2));
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    const KeptOriginal kept = KeptOriginals({}).readKept("a.ovl");
    ASSERT_TRUE(kept.original && kept.indexed);

    writeFile("old/a.ovl", translatedElsewhere());
    Workspace saved;
    SilentPort quiet;
    ASSERT_TRUE(loadScriptAt(saved, quiet, "old/a.ovl").complete());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool formMadeAgain;
    };
    const std::vector<Case> cases = {
        {"unchanged", [] {}, false},
        {"marks written beside",
         [] {
             ASSERT_FALSE(writeOutdatedMarks("a.ovl", {{1, OutdatedMark{"the earlier text", "its translation"}}}));
         },
         true},
        {"orig/ written again", [] { writeFile("orig/a.ovl", gameScript()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const ScriptRows rows = savedScriptRows({}, "a.ovl", saved, kept.original, kept.indexed);
        const ScriptRows fresh = readScriptOnDisk(WorkspaceFiles({}), "a.ovl")->rows();
        EXPECT_EQ(rows.files.hash, fresh.files.hash);
        EXPECT_EQ(rows.files.originalHash, fresh.files.originalHash);
        EXPECT_EQ(rows.files.originalForm.has_value(), c.formMadeAgain);
        ASSERT_EQ(rows.indexed.phrases.size(), fresh.indexed.phrases.size());
        for (size_t i = 0; i < fresh.indexed.phrases.size(); ++i) {
            EXPECT_EQ(rows.indexed.phrases[i].state, fresh.indexed.phrases[i].state) << "phrase " << i;
            EXPECT_EQ(rows.indexed.phrases[i].original, fresh.indexed.phrases[i].original) << "phrase " << i;
        }
    }
}

TEST_F(KeptOriginalsTest, WithoutAKeptFormTheOriginalIsItsFiles)
{
    writeSettled("orig/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/a.ovl", gameScript(), std::chrono::hours(2));
    {
        SCOPED_TRACE("no velmora.db");
        expectSameOriginal(*KeptOriginals({}).read("a.ovl"), *readOriginal("a.ovl"));
        EXPECT_FALSE(std::filesystem::exists("velmora.db"));
    }
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    execute("UPDATE original_form SET form = ?1", "damaged");
    {
        SCOPED_TRACE("a damaged form");
        expectSameOriginal(*KeptOriginals({}).read("a.ovl"), *readOriginal("a.ovl"));
    }
    EXPECT_FALSE(KeptOriginals({}).read("b.ovl"));
}

TEST_F(KeptOriginalsTest, AnIndexMadeBeforeOriginalsWereKeptKeepsThemAtItsNextRefresh)
{
    writeSettled("orig/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/a.ovl", gameScript(), std::chrono::hours(2));
    writeSettled("old/b.ovl", plainScript(), std::chrono::hours(2)); // no original
    ASSERT_TRUE(refreshWholeIndex().outcome.done());
    execute("DROP TABLE original_form");
    execute("PRAGMA user_version = 2");

    const IndexRefresh refresh = refreshWholeIndex();
    ASSERT_TRUE(refresh.outcome.done()) << refresh.outcome.reason;
    EXPECT_EQ(refresh.reindexed, std::vector<std::string>{"a.ovl"});
    EXPECT_EQ(refresh.outsideChanges, 0u);
    EXPECT_EQ(keptForms(), 1);
}

} // namespace
} // namespace velmora::testing
