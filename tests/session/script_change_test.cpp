// The one commit rule: what it takes comes back as committed after Save and a
// reload, with every other phrase as it was; what it refuses changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "support/commit_cases.h"
#include "session_input.h"
#include "support/commit_cases.h"
#include "workspace/recording_port.h"
#include "workspace/silent_port.h"
#include "write/script_rebuild.h"

namespace velmora::testing {
namespace {

// Loads through a SilentPort, so nothing the loader reports is kept. An incomplete load is
// recorded with EXPECT, which doesn't stop the test: the caller still gets the workspace and its
// own checks run on it.
Workspace loaded(std::vector<uint8_t> image)
{
    Workspace ws;
    SilentPort quiet;
    EXPECT_TRUE(LoadImage(ws, quiet, std::move(image)).complete());
    return ws;
}

// The script as Save would write it, loaded again.
Workspace savedAndReloaded(const Workspace& ws)
{
    SilentPort quiet;
    // The workspace is taken by const reference and stays as the edits left it, so a caller can
    // hold the reread script against it. The rebuilt image is moved into the second load, which
    // fills a new workspace.
    RebuiltScript rebuilt = RebuildScript(ws, quiet);
    EXPECT_FALSE(rebuilt.fault.has_value());
    return loaded(std::move(rebuilt.image));
}

TEST(CommitRule, TakesWhatReadsBackAndRefusesTheRestChangingNothing)
{
    // Each case starts from a freshly loaded script, so no verdict depends on the edits taken
    // before it.
    for (const CommitCase& c : commitCases()) {
        Workspace ws = loaded(commitCaseScript());
        const Workspace before = ws;
        const std::optional<CommitRefusal> refused = commitEdit(ws, PhraseEdit{c.index, c.lines});
        // This has to be an ASSERT: past it, a refusal implies that c.refusal holds a value, which
        // the next check dereferences. A wrong verdict therefore ends the whole test at that case.
        ASSERT_EQ(refused.has_value(), c.refusal.has_value()) << c.name << ": " << (refused ? refused->reason : "");
        if (refused) {
            EXPECT_EQ(refused->kind, *c.refusal) << c.name << ": " << refused->reason;
            EXPECT_FALSE(refused->reason.empty()) << c.name;
            EXPECT_EQ(ws.Entries, before.Entries) << c.name;
            EXPECT_EQ(ws.AddressTable, before.AddressTable) << c.name;
            EXPECT_EQ(ws.PhraseOffsets, before.PhraseOffsets) << c.name;
            continue;
        }
        const Workspace reread = savedAndReloaded(ws);
        // The equal count keeps the index below in range for both lists. The edited phrase is left
        // out of the comparison: for a taken edit of phrase 4, phrases 0 to 3 and 5 must match.
        ASSERT_EQ(reread.Entries.size(), before.Entries.size()) << c.name;
        for (size_t i = 0; i < before.Entries.size(); ++i) {
            if (i != c.index) {
                EXPECT_EQ(reread.Entries[i], before.Entries[i]) << c.name << ", phrase " << i;
            }
        }
    }
}

TEST(CommitRule, AnUnchangedTextGivesBackTheSameEntry)
{
    Workspace ws = loaded(commitCaseScript());
    // A copy, since commitEdit works on ws.Entries while the loop is still reading the texts to
    // put back.
    const std::vector<std::string> entries = ws.Entries;
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(commitEdit(ws, PhraseEdit{i, splitPhraseLines(entryText(entries[i]))}), std::nullopt) << i;
    EXPECT_EQ(ws.Entries, entries);
}

TEST(CommitRule, ABatchIsTakenWholeOrNotAtAllWithAReasonForEachRefusal)
{
    Workspace ws = loaded(commitCaseScript());
    const Workspace before = ws;
    // Two of these break a rule: the line of 66 and the "Ends" that drops its line break. Only the
    // first is reported, because the structural check isn't reached.
    const std::vector<PhraseEdit> edits = {
        {2, {"Good", "day"}}, {3, {std::string(66, 'x')}}, {4, {"Ends"}}, {0, {"Ja"}}};
    const std::vector<CommitRefusal> refused = commitEdits(ws, edits);
    ASSERT_EQ(refused.size(), 1u) << "the structural check runs once the line checks pass";
    // The refusal gives the place in the batch, not the phrase: the edit of phrase 3 stands at
    // place 1.
    EXPECT_EQ(refused[0].edit, 1u);
    EXPECT_EQ(ws.Entries, before.Entries);

    const std::vector<PhraseEdit> noLongLine = {{2, {"Good", "day"}}, {4, {"Ends"}}, {0, {"Ja"}}};
    const std::vector<CommitRefusal> structural = commitEdits(ws, noLongLine);
    ASSERT_EQ(structural.size(), 1u);
    EXPECT_EQ(structural[0].edit, 1u) << "only the edit that joins two phrases";
    EXPECT_EQ(structural[0].kind, RuleBreak::ChangesScript);
    EXPECT_EQ(ws.Entries, before.Entries);

    // Phrase 2 comes before phrase 0, so the batch needn't follow the order of the script.
    const std::vector<PhraseEdit> good = {{2, {"Good", "day"}}, {0, {"Ja"}}};
    EXPECT_TRUE(commitEdits(ws, good).empty());
    // The entry's text joins its lines with 0x7F. The literal is split because "d" and "a" are hex
    // digits and would be read as part of the \x escape.
    EXPECT_EQ(entryText(ws.Entries[2]), "Good\x7F"
                                        "day");
    EXPECT_EQ(entryText(ws.Entries[0]), "Ja");
}

// Inputs the session fuzzer found: commits that moved a header word into a phrase and
// made the saved script look as if it had a menu. Whatever the rule takes now reads
// back with every phrase in place.
TEST(CommitRule, FuzzFindingsCommitOnlyWhatReadsBack)
{
    const std::filesystem::path corpus(VELMORA_SESSION_CORPUS);
    for (const char* name : {"session-crash-70c6abee667ff7b38a7895ad775c31a46d523b96",
                             "session-crash-0f04c908b64d9aa20f369c40dc2188c8af537505",
                             "session-crash-55b8c3b02418f742aab5b6d6186b9adffc82842f"}) {
        std::ifstream file(corpus / name, std::ios::binary);
        const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file), {}};
        // A file that can't be opened reads as empty, so a wrong corpus path fails here instead of
        // passing with nothing tried.
        ASSERT_FALSE(input.empty()) << name;
        const fuzz::SessionInput session = fuzz::decodeSession(input);
        Workspace ws = loaded({session.script.begin(), session.script.end()});
        // Refusals are ignored, as only the state after the last commit matters. The index wraps
        // at the number of entries: 7 among six entries means phrase 1.
        for (const fuzz::SessionCommit& commit : session.plan.commits) {
            // Starting from one empty line keeps lines.back() valid. "a\nb" becomes two lines,
            // "a\n" becomes "a" and an empty line, and an empty text is one empty line rather than
            // none.
            std::vector<std::string> lines(1);
            for (char c : commit.text) {
                if (c == '\n')
                    lines.emplace_back();
                else
                    lines.back() += c;
            }
            (void)commitEdit(ws, PhraseEdit{commit.index % ws.Entries.size(), lines});
        }
        if (ws.OffsetOverflow)
            continue; // Save refuses it
        const Workspace reread = savedAndReloaded(ws);
        // The reread script is compared with the workspace after its commits, not with the script
        // first loaded.
        EXPECT_EQ(reread.Entries.size(), ws.Entries.size()) << name;
        EXPECT_EQ(reread.AddressTable, ws.AddressTable) << name;
    }
}

} // namespace
} // namespace velmora::testing
