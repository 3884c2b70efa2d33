/*
 * Supplies the script and the table of edits that hold the commit rule to its verdicts, with short
 * ways to commit. A case names a phrase of that script by index, so the two must change together.
 * Single edits go through the batch call, and that through changeScript, so both forms meet the
 * same rule.
 */
#include "support/commit_cases.h"

#include "load/load_script.h"
#include "support/script_builder.h"
#include "workspace/silent_port.h"

namespace velmora::testing {

std::vector<uint8_t> commitCaseScript()
{
    // No byte stands between "Ends\n" and "\nNext": the first one's closing line break is what
    // keeps them two runs, and the ChangesScript case drops it. "Bye" is a literal of its own
    // because B would be read as a digit of \x01.
    return ScriptBuilder()
        .menu({{{1, "Yes"}, {2, "No"}}})
        .text("Hello\nthere\x01"
              "Bye")
        .bytes({0x00})
        .text("Ends\n")
        .text("\nNext")
        .bytes({0x00})
        .build();
}

const std::vector<CommitCase>& commitCases()
{
    // Some rows mark a limit from both sides: a line of 65 is taken and one of 66 refused. Four
    // lines are too many, yet three with an empty string after them pass, since that last string
    // stands for a closing line break. Menu items differ: two lines are already too many, and
    // control bytes pass except 0x00. That row gives its length because a plain literal would end
    // at the zero.
    static const std::vector<CommitCase> cases = {
        {"a control byte", 2, {"Hello\x02there"}, RuleBreak::ControlByte},
        {"a phrase break", 2, {"Hel\x01lo"}, RuleBreak::ControlByte},
        {"no text at all", 3, {}, RuleBreak::EmptyText},
        {"a space", 3, {" "}, RuleBreak::SpacesOnly},
        {"spaces, a tab and a no-break space on two lines", 2, {"  ", "\t\xA0"}, RuleBreak::SpacesOnly},
        {"a menu item of spaces", 1, {"   "}, RuleBreak::SpacesOnly},
        {"an empty line between two", 2, {"a", "", "b"}, RuleBreak::EmptyLine},
        {"an empty first line", 3, {"", "b"}, RuleBreak::EmptyLine},
        {"six lines through separators",
         2,
         {"a\x7F"
          "b",
          "c\x7F"
          "d",
          "e\x7F"
          "f"},
         RuleBreak::ControlByte},
        {"four lines", 2, {"a", "b", "c", "d"}, RuleBreak::TooManyLines},
        {"a line of 66", 3, {std::string(66, 'x')}, RuleBreak::TooLong},
        {"three lines of 65 and a line break at the end",
         3,
         {std::string(65, 'x'), std::string(65, 'y'), std::string(65, 'z'), ""},
         std::nullopt},
        {"the line break at the end kept", 4, {"Ends", ""}, std::nullopt},
        {"a new text with a line break at the end", 4, {"Stops", ""}, std::nullopt},
        {"the line break dropped before a run that begins with one", 4, {"Ends"}, RuleBreak::ChangesScript},
        {"\xFF at a run's start",
         2,
         {"\xFF"
          "es"},
         std::nullopt},
        {"\xFF after a phrase break", 3, {"\xFF"}, std::nullopt},
        {"a menu item with 0x00", 0, {std::string("Y\0s", 3)}, RuleBreak::ControlByte},
        {"a menu item of two lines", 0, {"Yes", "No"}, RuleBreak::TooManyLines},
        {"a menu item with control bytes and 0x7F", 0, {"Y\x01\x09\x7F\x0As"}, std::nullopt},
        {"a menu item in Cyrillic", 1, {"\xCD\xE5\xF2"}, std::nullopt},
        {"no such phrase", 99, {"x"}, RuleBreak::NoSuchPhrase},
    };
    return cases;
}

std::string ruleReason(const CommitCase& c)
{
    // Loading anew for each call keeps the reason free of other cases' edits.
    Workspace ws;
    SilentPort quiet;
    (void)LoadImage(ws, quiet, commitCaseScript());
    const std::optional<CommitRefusal> refused = commitEdit(ws, PhraseEdit{c.index, c.lines});
    return refused ? refused->reason : std::string();
}

std::vector<CommitRefusal> commitEdits(Workspace& ws, std::vector<PhraseEdit> edits)
{
    return changeScript(ws, ChangeRequest{std::move(edits)}).refusals;
}

std::optional<CommitRefusal> commitEdit(Workspace& ws, PhraseEdit edit)
{
    // A batch of one, so the first refusal is the edit's own and its place is 0.
    std::vector<CommitRefusal> refused = commitEdits(ws, {std::move(edit)});
    if (refused.empty())
        return std::nullopt;
    return std::move(refused.front());
}

} // namespace velmora::testing
