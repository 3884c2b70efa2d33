// The checks translators know: the table of checks holds itself to its cases, each
// case goes through the session as the translator types it in the dialog and once it
// is committed (the grid's rows, the "With problems" filter), and a warning accepted
// for a phrase's text lapses when the text changes.

#include <gtest/gtest.h>

#include <algorithm>

#include "format/game_text.h"
#include "session/editor_session.h"
#include "session/phrase_checks.h"
#include "support/check_cases.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora::testing {
namespace {

// Runs the checks at two levels. The table tests build a CheckedPhrase by hand and read what
// runChecks returns, while the SessionChecks tests load a script built from the shared cases and
// go through openPhrase, checkTypedPhrase and commitPhrase to the rows and filters. Phrase i of
// that script is case i, so one index serves the case, the row and the filter results. A phrase
// has to be open before typed lines are checked or committed. Findings are told apart by the id of
// the check they point to.
bool names(const std::vector<CheckFinding>& findings, std::string_view check)
{
    return std::any_of(findings.begin(), findings.end(), [&](const CheckFinding& f) { return f.check->id == check; });
}

bool holds(const std::vector<size_t>& indices, size_t index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

TEST(PhraseCheckTable, EveryCheckHasCasesFlaggedAndNot)
{
    for (const CheckRow& row : phraseCheckTable()) {
        const auto casesOf = [&](bool flagged) {
            // A case whose id is misspelled counts for no row here, so the loop over the cases at
            // the end of this test looks each id up in the other direction.
            return std::count_if(checkCases().begin(), checkCases().end(),
                                 [&](const CheckCase& c) { return c.check == row.id && c.flagged == flagged; });
        };
        EXPECT_GT(casesOf(false), 0) << row.id;
        // A case of the table has no earlier original: the test below gives one.
        if (row.id != "outdated") {
            EXPECT_GT(casesOf(true), 0) << row.id;
        }
        // Compares addresses, not contents: findCheck has to hand out the table's own row, not a
        // copy of it.
        EXPECT_EQ(findCheck(row.id), &row);
    }
    EXPECT_EQ(findCheck("no-such-check"), nullptr);
    for (const CheckCase& c : checkCases())
        EXPECT_NE(findCheck(c.check), nullptr) << c.what;
}

TEST(PhraseCheckTable, AnOutdatedTranslationIsAProblemOnceItsStateSaysSo)
{
    const std::string text = windows1251Text("Новый текст.");
    const std::string original = windows1251Text("Старый текст.");
    CheckedPhrase phrase{text, text, original, PhraseKind::Dialogue, PhraseLetters::Windows1251, std::nullopt};
    EXPECT_TRUE(runChecks(phrase).empty());
    const std::string earlier = windows1251Text("Прежний текст.");
    // Nothing but the earlier original differs between the two runs, so the single finding below
    // can come from nothing else.
    phrase.earlier = earlier;
    const std::vector<CheckFinding> findings = runChecks(phrase);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].check->id, "outdated");
    EXPECT_EQ(findings[0].check->severity, CheckSeverity::Problem);
    // The phrase holds Windows-1251 bytes while the expected words are plain source text, so the
    // message must quote both originals converted to readable letters.
    EXPECT_EQ(findings[0].message,
              "the original changed since the translation: \"Прежний текст.\" is now \"Старый текст.\"");
}

TEST(PhraseCheckTable, WithoutAnOriginalOnlyWhatTheGameShowsIsChecked)
{
    // One text with many faults: a leading space, two spaces in a row, a word doubled but for its
    // case, an open bracket and no end punctuation. With no original to compare with, just the "#"
    // is reported.
    const std::string text = windows1251Text(" Ну  ну (да #");
    const CheckedPhrase phrase{text,        text, std::nullopt, PhraseKind::Dialogue, PhraseLetters::Windows1251,
                               std::nullopt};
    const std::vector<CheckFinding> findings = runChecks(phrase);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].check->id, "game-letters");
    EXPECT_EQ(findings[0].message, "holds \"#\" or \"@\", which the game draws as щ and ъ");
}

// What each check says, in words a translator reads.
TEST(PhraseCheckTable, SaysWhatFails)
{
    const struct {
        const char* original;
        const char* translation;
        const char* check;
        // The whole message is compared, so rewording a check means changing it here too. Numbers
        // are matched one for one: against "10 на 10 и 7" a translation with a single 10 uses up
        // one of the two, and the message names the leftover 10 and the 7.
        const char* message;
    } cases[] = {
        {"Подожди.", "Подожди...", "end-punctuation", "ends with \"...\" where the original ends with \".\""},
        {"Конец.", "Конец главы", "end-punctuation", "ends without punctuation where the original ends with \".\""},
        {"Эй", "Эй!", "end-punctuation", "ends with \"!\" where the original ends without"},
        {"А.\nБ.", "В.", "line-count", "1 line where the original has 2: the text box's layout changes"},
        {"А.\nБ.", "В.\nГ.\n", "line-count", "ends with a line break where the original does not"},
        {"А.\n", "В.", "line-count", "ends without the line break that ends the original"},
        {"Я не знаю.", "Я Не не знаю.", "doubled-word", "the word \"не\" twice in a row"},
        {"Ставка 10 на 10 и 7.", "Ставка 10.", "numbers", "the original's numbers 10, 7 are missing"},
        {"Прошло 3 дня.", "Прошло три дня.", "numbers", "the original's number 3 is missing"},
        {"(Да)", "(Да", "brackets", "unbalanced brackets or quotes, unlike the original"},
    };
    for (const auto& c : cases) {
        std::string original = windows1251Text(c.original), text = windows1251Text(c.translation);
        // The cases are written with \n for legibility, but a phrase parts its lines with
        // LineSeparator. Without this step the line-count cases would not be seen as having
        // several lines.
        std::replace(original.begin(), original.end(), '\n', LineSeparator);
        std::replace(text.begin(), text.end(), '\n', LineSeparator);
        const CheckedPhrase phrase{text,        text, original, PhraseKind::Dialogue, PhraseLetters::Windows1251,
                                   std::nullopt};
        const std::vector<CheckFinding> findings = runChecks(phrase);
        // A translation may trip other checks as well, so the finding is looked up by id and the
        // rest are let pass.
        const auto found = std::find_if(findings.begin(), findings.end(),
                                        [&](const CheckFinding& f) { return f.check->id == c.check; });
        // Has to be an ASSERT: the next line dereferences the iterator.
        ASSERT_NE(found, findings.end()) << c.translation;
        EXPECT_EQ(found->message, c.message) << c.translation;
    }
}

// A session over one script that holds a phrase for each shared case, loaded afresh for each test.
class SessionChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile("old/cases.ovl", checkCaseScript());
        session.start({});
        session.selectScript(0);
        // The checks that compare need the original kept by the load. Were it absent, they would
        // stay silent and flagged cases would fail for a reason hard to see.
        ASSERT_TRUE(fileExists("orig/cases.ovl"));
    }

    // Commits lines as phrase index's translation, opening the phrase first because commitPhrase
    // works on the open one. A failed ASSERT here leaves this helper only, and the calling test
    // runs on.
    void commit(size_t index, const std::vector<std::string>& lines)
    {
        ASSERT_TRUE(session.openPhrase(int(index)));
        ASSERT_EQ(session.commitPhrase(lines), std::nullopt) << index;
    }

    ScratchFolder folder;
    Workspace ws;
    RecordingPort port;
    // Built from ws and port, so it must stay declared after them: members are constructed in
    // order of declaration.
    EditorSession session{ws, port};
};

TEST_F(SessionChecks, EachCaseAsTypedInTheDialogAndInTheGridOnceCommitted)
{
    const std::vector<CheckCase>& cases = checkCases();
    // The rest of the test uses one index for both the case and its phrase, which holds only if
    // the script gave exactly one entry per case.
    ASSERT_EQ(ws.Entries.size(), cases.size());
    EXPECT_TRUE(session.checkTypedPhrase(translationLines(cases[0])).empty()) << "no phrase open";
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(session.openPhrase(int(i)));
        // The original typed back is no translation to check.
        EXPECT_FALSE(names(session.checkTypedPhrase(*session.openPhraseOriginal()), cases[i].check)) << cases[i].what;
        EXPECT_EQ(names(session.checkTypedPhrase(translationLines(cases[i])), cases[i].check), cases[i].flagged)
            << cases[i].what;
        commit(i, translationLines(cases[i]));
    }
    // Read once all the cases are committed, so rows and filter describe the same final script.
    const std::vector<PhraseRow> rows = session.phraseRows();
    const std::vector<size_t> marked = session.problemPhrases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const CheckCase& c = cases[i];
        EXPECT_EQ(holds(session.problemPhrases(c.check), i), c.flagged) << c.what;
        // Checked one way only: a case not flagged for its own check may still be marked because
        // of another.
        if (c.flagged) {
            EXPECT_TRUE(holds(marked, i) && rows[i].marked()) << c.what;
        }
        const bool warned = names(rows[i].warnings, c.check);
        // A failed check may show among the row's problems instead of its warnings. If the row has
        // problems, both sides are true and nothing is tested; if it has none, this demands that
        // warned equals flagged.
        EXPECT_EQ(warned || !rows[i].problems.empty(), c.flagged || !rows[i].problems.empty()) << c.what;
        if (findCheck(c.check)->severity == CheckSeverity::Warning) {
            EXPECT_EQ(warned, c.flagged) << c.what;
        }
    }
}

TEST_F(SessionChecks, AWarningAcceptedForItsTextLapsesWhenTheTextChanges)
{
    const size_t index = 3; // "a space last"
    // Guards the fixed index: a case inserted earlier in the list stops the test here instead of
    // letting it examine another phrase.
    ASSERT_STREQ(checkCases()[index].check, "trailing-space");
    commit(index, translationLines(checkCases()[index]));
    // Reads the rows anew on each call, so it shows the state after the latest step. It throws if
    // the phrase has no warning left.
    const auto warning = [&] { return session.phraseRows()[index].warnings.at(0); };
    ASSERT_EQ(warning().check->id, "trailing-space");
    ASSERT_FALSE(warning().accepted);

    // One row for each way to be refused: an unknown id, a check that is no warning, a warning
    // this phrase does not raise, and an index just outside either end of the entries.
    const struct {
        int index;
        const char* check;
        AcceptVerdict verdict;
    } refusals[] = {
        {int(index), "no-such-check", AcceptVerdict::UnknownCheck},
        {30, "game-letters", AcceptVerdict::NotAWarning},
        {int(index), "leading-space", AcceptVerdict::Passes},
        {-1, "trailing-space", AcceptVerdict::NoSuchPhrase},
        {int(ws.Entries.size()), "trailing-space", AcceptVerdict::NoSuchPhrase},
    };
    for (const auto& refusal : refusals) {
        const AcceptOutcome outcome = session.acceptWarning(refusal.index, refusal.check);
        EXPECT_EQ(outcome.verdict, refusal.verdict) << refusal.check;
        EXPECT_EQ(port.statuses.back(), outcome.message);
    }
    EXPECT_FALSE(warning().accepted);

    EXPECT_EQ(session.acceptWarning(int(index), "trailing-space").verdict, AcceptVerdict::Accepted);
    EXPECT_TRUE(warning().accepted);
    // Accepting does not remove the warning from the row. It only stops it from marking the row
    // and from putting the phrase in the filters, both the general one and the one for this check.
    EXPECT_FALSE(session.phraseRows()[index].marked());
    EXPECT_FALSE(holds(session.problemPhrases(), index));
    EXPECT_FALSE(holds(session.problemPhrases("trailing-space"), index));
    EXPECT_EQ(session.acceptWarning(int(index), "trailing-space").verdict, AcceptVerdict::AlreadyAccepted);
    ASSERT_TRUE(session.openPhrase(int(index)));
    EXPECT_TRUE(session.checkTypedPhrase(translationLines(checkCases()[index])).at(0).accepted);

    // Another text with the same fault: the acceptance was of the text before.
    commit(index, {windows1251Text("Мира: Увидимся. ")});
    EXPECT_FALSE(warning().accepted);
    EXPECT_TRUE(holds(session.problemPhrases("trailing-space"), index));
    // The first text again: its acceptance was not erased by the change, it just did not match the
    // text in between.
    commit(index, translationLines(checkCases()[index]));
    EXPECT_TRUE(warning().accepted) << "kept with the text it was given for";
}

TEST_F(SessionChecks, AcceptancesKeptElsewhereAreShown)
{
    const size_t index = 3;
    commit(index, translationLines(checkCases()[index]));
    auto kept = std::make_unique<MemoryAcceptances>();
    // An acceptance is tied to script, phrase, check and exact text, so this must equal the
    // committed line down to its last space.
    ASSERT_EQ(kept->accept({"cases.ovl", index, "trailing-space", windows1251Text("Мира: До встречи. ")}),
              std::nullopt);
    // Belongs to another script and phrase, and must not disturb what is shown for this one.
    ASSERT_EQ(kept->accept({"other.ovl", index + 1, "trailing-space", "x"}), std::nullopt);
    session.keepAcceptancesIn(std::move(kept));
    EXPECT_TRUE(session.phraseRows()[index].warnings.at(0).accepted);
    EXPECT_FALSE(holds(session.problemPhrases(), index));
}

} // namespace
} // namespace velmora::testing
