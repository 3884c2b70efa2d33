// Import: translations reach the scripts through the dialog's rules and Save, a
// refused entry holds back no other, and every byte survives the road out and back.

#include <gtest/gtest.h>

#include <QDir>

#include "edit/code_page_switch.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "exchange/exchange_text.h"
#include "exchange/translation_import.h"
#include "format/phrase_entry.h"
#include "support/commit_cases.h"
#include "support/loaded_script.h"
#include "support/new_text_cases.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

class TranslationImport : public ExchangeWorkspace {};

// Every translation comes back in the next export, for both forms, and two equal
// lines in different places take different translations. A script whose original
// import kept keeps its source and carries the translation as such; one in
// Windows-1251 letters already has no original, and its translation is its source.
TEST_F(TranslationImport, TranslationsComeBackInTheNextExport)
{
    for (ExchangeFormat format : {ExchangeFormat::Po, ExchangeFormat::Csv}) {
        writeAllScripts();
        std::vector<ExchangeEntry> entries = exportOld();
        for (ExchangeEntry& entry : entries)
            entry.translation = entry.source + QString::fromUtf8(" ок");
        entryOf(entries, "dialogue.ovl", 2).translation = QString::fromUtf8("Привет\nтам");
        entryOf(entries, "dialogue.ovl", 5).translation = QString::fromUtf8("Здравствуй\nтам, вдали");

        const ImportReport report = importThrough(entries, format);
        EXPECT_TRUE(report.allApplied());
        EXPECT_EQ(reportOf(report, "dialogue.ovl").replaced, 7);
        EXPECT_EQ(reportOf(report, "notes.ovl").replaced, 2);

        const std::vector<ExchangeEntry> again = exportOld();
        ASSERT_EQ(again.size(), entries.size());
        for (size_t i = 0; i < again.size(); ++i) {
            const bool kept = again[i].script != "awkward.ovl";
            EXPECT_EQ(again[i].source, kept ? entries[i].source : entries[i].translation)
                << again[i].script.toStdString() << ":" << again[i].index;
            EXPECT_EQ(again[i].translation, kept ? entries[i].translation : QString())
                << again[i].script.toStdString() << ":" << again[i].index;
        }
    }
}

// Translations equal to their sources leave every file as it was, byte for byte:
// line breaks, 0x98, backslashes, control bytes, 0x7F in a menu, a я after a phrase
// break. Each reads back as the very phrase, so each is already applied.
TEST_F(TranslationImport, SourcesAsTranslationsGiveEveryByteBack)
{
    for (ExchangeFormat format : {ExchangeFormat::Po, ExchangeFormat::Csv}) {
        writeAllScripts();
        std::vector<ExchangeEntry> entries = exportOld();
        for (ExchangeEntry& entry : entries)
            entry.translation = entry.source;
        const ImportReport report = importThrough(entries, format);
        EXPECT_TRUE(report.allApplied());
        EXPECT_EQ(reportOf(report, "awkward.ovl").alreadyApplied, 4);
        EXPECT_EQ(reportOf(report, "awkward.ovl").replaced, 0);
        EXPECT_EQ(readBack("old/dialogue.ovl"), dialogueScript());
        EXPECT_EQ(readBack("old/awkward.ovl"), awkwardScript());
        EXPECT_EQ(readBack("old/notes.ovl"), notesFile());
    }
}

struct RefusalCase {
    const char* what;
    QString script;
    int index;
    QString translation;
    Refusal reason;
    std::string detail = {}; // a part of the refusal's detail
    QString source = {};     // empty: the exported one
};

// Each refusal holds back its own entry only: the good translation in the same
// script and the one in another are committed, and the refused phrase keeps its text.
TEST_F(TranslationImport, RefusesEachEntryOnItsOwn)
{
    const RefusalCase cases[] = {
        {"stale", "dialogue.ovl", 3, "Пока", Refusal::Stale, "", "Good bye"},
        {"line of 66", "dialogue.ovl", 3, QString(66, QChar('a')), Refusal::NotTaken, "line 1 has 66 characters"},
        {"four lines", "dialogue.ovl", 3, "a\nb\nc\nd", Refusal::NotTaken, "4 lines"},
        {"menu of two lines", "dialogue.ovl", 0, "Да\nконечно", Refusal::NotTaken, "a menu item holds one line"},
        {"snowman", "dialogue.ovl", 3, "Пока ☃", Refusal::OutsideWindows1251, "U+2603"},
        {"no such phrase", "dialogue.ovl", 99, "x", Refusal::UnknownPhrase, "", "x"},
        {"no such script", "missing.ovl", 0, "x", Refusal::UnknownPhrase, "", "x"},
        {"out of old/", "../outside.ovl", 0, "x", Refusal::UnknownPhrase, "", "x"},
        {"zero byte", "dialogue.ovl", 3, "By\\x00e", Refusal::NotTaken, "control byte 0x00"},
        {"phrase break", "dialogue.ovl", 3, "\\x01Bye", Refusal::NotTaken, "control byte 0x01"},
        {"hidden line break", "dialogue.ovl", 3, "B\\x7Fye", Refusal::NotTaken, "a line break of its own"},
        {"empty line inside", "dialogue.ovl", 3, "a\n\nb", Refusal::NotTaken, "line 2 is empty"},
        {"empty first line", "dialogue.ovl", 3, "\nb", Refusal::NotTaken, "line 1 is empty"},
    };
    writeFile("outside.ovl", dialogueScript());
    for (const RefusalCase& c : cases) {
        writeFile("old/dialogue.ovl", dialogueScript());
        writeFile("old/notes.ovl", notesFile());
        std::vector<ExchangeEntry> entries = exportOld();
        // One good translation in the same script and one in another.
        entryOf(entries, "dialogue.ovl", 6).translation = QString::fromUtf8("Конец");
        entryOf(entries, "notes.ovl", 0).translation = QString::fromUtf8("Проверить имена");
        ExchangeEntry refused;
        refused.script = c.script;
        refused.index = c.index;
        refused.source = c.source.isEmpty() ? entryOf(entries, c.script, c.index).source : c.source;
        refused.translation = c.translation;
        entries.push_back(refused);

        const ImportReport report = importThrough(entries, ExchangeFormat::Po);
        EXPECT_FALSE(report.allApplied()) << c.what;
        const ScriptImport& script = reportOf(report, c.script);
        ASSERT_EQ(script.refused.size(), 1u) << c.what;
        EXPECT_EQ(script.refused[0].reason, c.reason) << c.what << ": " << refusalReason(script.refused[0].reason);
        EXPECT_NE(script.refused[0].detail.find(c.detail), std::string::npos)
            << c.what << ": " << script.refused[0].detail;
        EXPECT_GT(script.refused[0].fileLine, 0) << c.what;
        EXPECT_EQ(reportOf(report, "dialogue.ovl").replaced, 1) << c.what;
        const LoadedScript saved = loadFromDisk("old/dialogue.ovl");
        EXPECT_EQ(entryText(saved.ws.Entries.at(6)), windows1251Text("Конец")) << c.what;
        EXPECT_EQ(entryText(saved.ws.Entries.at(3)), "Bye") << c.what;
        EXPECT_EQ(readBack("outside.ovl"), dialogueScript()) << c.what;
        EXPECT_EQ(reportOf(report, "notes.ovl").replaced, 1) << c.what;
    }
}

// A phrase in the file twice: with one translation it is taken once; with two, neither
// is, and each refusal names the lines of both.
TEST_F(TranslationImport, TakesARepeatedEntryOnceAndRefusesTwoTranslations)
{
    for (const bool differ : {false, true}) {
        writeFile("old/dialogue.ovl", dialogueScript());
        std::vector<ExchangeEntry> entries = exportOld();
        entryOf(entries, "dialogue.ovl", 3).translation = QString::fromUtf8("Пока");
        entries.push_back(entryOf(entries, "dialogue.ovl", 3));
        if (differ)
            entries.back().translation = QString::fromUtf8("Прощай");
        const ImportReport report = importThrough(entries, ExchangeFormat::Csv);
        const ScriptImport& script = reportOf(report, "dialogue.ovl");
        EXPECT_EQ(script.replaced, differ ? 0 : 1);
        ASSERT_EQ(script.refused.size(), differ ? 2u : 0u);
        for (const RefusedEntry& refused : script.refused) {
            EXPECT_EQ(refused.reason, Refusal::Duplicate);
            EXPECT_EQ(refused.detail, "lines 6, 11; keep one");
        }
        if (differ) {
            EXPECT_EQ(readBack("old/dialogue.ovl"), dialogueScript());
        }
    }
}

// The script changed after the export: a phrase put in before the translated ones
// moves every later index, and none of their sources matches any more.
TEST_F(TranslationImport, AnExportOfAnOlderScriptIsStale)
{
    writeFile("old/dialogue.ovl", dialogueScript());
    std::vector<ExchangeEntry> entries = exportOld();
    entryOf(entries, "dialogue.ovl", 3).translation = QString::fromUtf8("Пока");
    entryOf(entries, "dialogue.ovl", 6).translation = QString::fromUtf8("Конец");

    const std::vector<uint8_t> changed = ScriptBuilder()
                                             .menu({{{1, "Yes"}, {2, "No"}}})
                                             .text("Hello\nthere\x01"
                                                   "A new line\x01"
                                                   "Bye")
                                             .bytes({0x00, 0x0F})
                                             .text("End")
                                             .bytes({0x00})
                                             .build();
    writeFile("old/dialogue.ovl", changed);
    const ImportReport report = importThrough(entries, ExchangeFormat::Po);
    ASSERT_EQ(report.scripts.size(), 1u);
    ASSERT_EQ(report.scripts[0].refused.size(), 2u);
    EXPECT_EQ(report.scripts[0].refused[0].reason, Refusal::Stale);
    EXPECT_EQ(report.scripts[0].refused[1].reason, Refusal::UnknownPhrase);
    EXPECT_EQ(readBack("old/dialogue.ovl"), changed);
}

// With --rus on both sides the sources are compared as decoded, and the script is
// saved in Windows-1251 whole, the phrases not translated included.
TEST_F(TranslationImport, RusDecodesBeforeComparingAndCommitting)
{
    const std::vector<uint8_t> fromGame =
        ScriptBuilder().text(gameFontText("Привет") + "\x01" + gameFontText("Щука")).bytes({0x00, 0x0F}).build();
    writeFile("old/game.ovl", fromGame);
    std::vector<ExchangeEntry> plain = exportOld(false);
    std::vector<ExchangeEntry> entries = exportOld(true);
    EXPECT_EQ(entryOf(entries, "game.ovl", 1).source, QString::fromUtf8("Щука"));

    entryOf(plain, "game.ovl", 0).translation = QString::fromUtf8("Здравствуй");
    const ImportReport mixed = importThrough(plain, ExchangeFormat::Po, true);
    ASSERT_EQ(mixed.scripts[0].refused.size(), 1u);
    EXPECT_EQ(mixed.scripts[0].refused[0].reason, Refusal::Stale);

    entryOf(entries, "game.ovl", 0).translation = QString::fromUtf8("Здравствуй");
    EXPECT_TRUE(importThrough(entries, ExchangeFormat::Po, true).allApplied());
    // The original import kept is the source now, decoded with --rus or without.
    std::vector<ExchangeEntry> again = exportOld(false);
    EXPECT_EQ(entryOf(again, "game.ovl", 0).source, QString::fromUtf8("Привет"));
    EXPECT_EQ(entryOf(again, "game.ovl", 0).translation, QString::fromUtf8("Здравствуй"));
    EXPECT_EQ(entryOf(again, "game.ovl", 1).source, QString::fromUtf8("Щука"));
    EXPECT_EQ(entryOf(again, "game.ovl", 1).translation, QString());
}

// A line break at the end of a phrase that a phrase break closes ends the text run;
// the я that the script holds after that break would then begin an instruction and
// be read as "return". The rebuilt script is read again before anything is written.
TEST_F(TranslationImport, RefusesWhatWouldChangeTheScriptsPhrases)
{
    writeFile("old/awkward.ovl", awkwardScript());
    std::vector<ExchangeEntry> entries = exportOld();
    entryOf(entries, "awkward.ovl", 2).translation = "x\n";
    const ImportReport report = importThrough(entries, ExchangeFormat::Po);
    ASSERT_EQ(report.scripts.size(), 1u);
    ASSERT_EQ(report.scripts[0].refused.size(), 1u);
    EXPECT_EQ(report.scripts[0].refused[0].index, 2);
    EXPECT_EQ(report.scripts[0].refused[0].reason, Refusal::NotTaken);
    EXPECT_EQ(readBack("old/awkward.ovl"), awkwardScript());
}

// The commit rule's table through import: the same verdict as the dialog's OK. An
// empty translation is no case for import: it leaves the phrase untranslated.
TEST_F(TranslationImport, TakesWhatTheCommitRuleTakes)
{
    for (const CommitCase& c : commitCases()) {
        if (c.refusal == RuleBreak::EmptyText)
            continue;
        writeFile("old/rule.ovl", commitCaseScript());
        std::vector<ExchangeEntry> entries = exportOld();
        ExchangeEntry edit;
        edit.script = "rule.ovl";
        edit.index = int(c.index);
        edit.source = c.index < entries.size() ? entries[c.index].source : QString("x");
        const PhraseKind kind = c.index == 0 ? PhraseKind::MenuItem : PhraseKind::Dialogue;
        QStringList lines; // as a translator writes them, a newline between two lines
        for (const std::string& line : c.lines)
            lines.append(exchangeText(line, kind));
        edit.translation = lines.join(u'\n');
        const ImportReport report = importThrough({edit}, ExchangeFormat::Po);
        const bool refused = !ruleReason(c).empty();
        EXPECT_EQ(report.allApplied(), !refused) << c.name;
        if (refused) {
            EXPECT_EQ(readBack("old/rule.ovl"), commitCaseScript()) << c.name;
        }
    }
}

// The characters a translator may type, through import: the same outcome as in the
// dialog, with a note for each replacement and the warning, a refusal for the rest.
TEST_F(TranslationImport, ReplacesTypographicMarksAndRefusesWhatTheFontCannotShow)
{
    for (const CharacterCase& c : characterCases()) {
        writeFile("old/dialogue.ovl", dialogueScript());
        std::vector<ExchangeEntry> entries = exportOld();
        ExchangeEntry& entry = entryOf(entries, "dialogue.ovl", 3);
        entry.translation = "x" + QString::fromStdU32String(c.character) + "y";
        const ImportReport report = importThrough({entry}, ExchangeFormat::Po);
        const ScriptImport& script = reportOf(report, "dialogue.ovl");
        EXPECT_EQ(script.applied(), c.outcome != CharacterCase::KeptOut) << c.name;
        // A quote that took its plain form stands alone: the check "brackets" warns too.
        const auto markNotes = std::count_if(script.notes.begin(), script.notes.end(),
                                             [](const EntryNote& note) { return note.check == nullptr; });
        EXPECT_EQ(markNotes, c.outcome == CharacterCase::Replaced || c.outcome == CharacterCase::Warned) << c.name;
        std::vector<ExchangeEntry> again = exportOld();
        if (c.outcome == CharacterCase::Replaced) {
            EXPECT_EQ(entryOf(again, "dialogue.ovl", 3).translation, "x" + QString::fromStdString(c.becomes) + "y")
                << c.name;
        }
        const LoadedScript saved = loadImage(readBack("old/dialogue.ovl"));
        EXPECT_TRUE(onlyLettersTheFontHas(saved.ws.Entries.at(3))) << c.name;
    }
}

// With --rus only the phrases still in the game's font codes are turned: a phrase in
// Windows-1251 letters keeps its "#", and its translation imports against it.
TEST_F(TranslationImport, RusTurnsOnlyThePhrasesInFontCodes)
{
    writeFile("old/typed.ovl", ScriptBuilder().text(windows1251Text("Ещё #1")).bytes({0x00}).build());
    writeFile("old/game.ovl", ScriptBuilder().text(gameFontText("Щука")).bytes({0x00}).build());
    std::vector<ExchangeEntry> entries = exportOld(true);
    EXPECT_EQ(entryOf(entries, "typed.ovl", 0).source, QString::fromUtf8("Ещё #1"));
    EXPECT_EQ(entryOf(entries, "game.ovl", 0).source, QString::fromUtf8("Щука"));
    entryOf(entries, "typed.ovl", 0).translation = QString::fromUtf8("Ещё раз");
    EXPECT_TRUE(importThrough(entries, ExchangeFormat::Po, true).allApplied());
}

// A cell a spreadsheet changed is refused on its own, before it could read as stale;
// a cell that holds the phrase's own text is none, whatever it looks like.
TEST_F(TranslationImport, RefusesWhatASpreadsheetChangedButNotThePhrasesOwnText)
{
    const struct {
        const char* what;
        int index;
        QString source; // empty: as exported
        QString translation;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"the original as a number", 1, {}, "100000", Refusal::SpreadsheetForm},
        {"the source as a number", 1, "1.00E+05", "Сто тысяч", Refusal::SpreadsheetForm},
        {"an error value", 1, {}, "#VALUE!", Refusal::SpreadsheetError},
        {"an error value as the source", 1, "Err:502", "Сто тысяч", Refusal::SpreadsheetError},
        {"a translation", 1, {}, "Сто тысяч", std::nullopt},
    };
    ASSERT_TRUE(QDir().mkpath("orig"));
    for (const auto& c : cases) {
        // The originals "007" and "1e5". The first is translated as "7" already, and
        // exported with it: its entry is applied already, no spreadsheet's change.
        writeFile("orig/numbers.ovl", bytesOf("007\r1e5\rBye\r"));
        writeFile("old/numbers.ovl", bytesOf("7\r1e5\rBye\r"));
        std::vector<ExchangeEntry> entries = exportOld();
        ExchangeEntry& entry = entryOf(entries, "numbers.ovl", c.index);
        if (!c.source.isEmpty())
            entry.source = c.source;
        entry.translation = c.translation;
        entryOf(entries, "numbers.ovl", 2).translation = QString::fromUtf8("Пока");

        const ImportReport report = importThrough(entries, ExchangeFormat::Csv);
        const ScriptImport& script = reportOf(report, "numbers.ovl");
        ASSERT_EQ(script.refused.size(), c.refusal ? 1u : 0u) << c.what;
        if (c.refusal) {
            EXPECT_EQ(script.refused[0].reason, *c.refusal) << c.what << ": " << script.refused[0].detail;
        }
        EXPECT_EQ(script.alreadyApplied, 1) << c.what;
        EXPECT_EQ(script.replaced, c.refusal ? 1 : 2) << c.what;
    }
}

TEST_F(TranslationImport, SkipsEntriesWithoutTranslationAndFuzzyOnes)
{
    writeFile("old/dialogue.ovl", dialogueScript());
    std::vector<ExchangeEntry> entries = exportOld();
    entryOf(entries, "dialogue.ovl", 3).translation = QString::fromUtf8("Пока?");
    entryOf(entries, "dialogue.ovl", 3).fuzzy = true;
    const ImportReport report = importThrough(entries, ExchangeFormat::Po);
    EXPECT_TRUE(report.scripts.empty());
    EXPECT_EQ(report.fuzzy, 1);
    EXPECT_EQ(report.untranslated, 6);
    EXPECT_EQ(readBack("old/dialogue.ovl"), dialogueScript());
}

} // namespace
} // namespace velmora::testing
