// Export and import held against the originals: the source of an entry stays the
// game's text however often its phrase is translated, the same file may be imported
// again, and a translation never overwrites a phrase that changed after the export.

#include <gtest/gtest.h>

#include <QDir>

#include <map>
#include <optional>

#include "exchange/exchange_workspace.h"
#include "exchange/phrase_fingerprint.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "support/loaded_script.h"
#include "support/original_scripts.h"
#include "support/script_builder.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

class RepeatedImport : public ExchangeWorkspace {
protected:
    // Phrase `index` of old/NAME in readable letters, as UTF-8.
    static QString phraseNow(const std::string& name, size_t index)
    {
        const LoadedScript loaded = loadFromDisk("old/" + name);
        const std::string text = exchangedText(entryText(loaded.ws.Entries.at(index)), isBodyEntry(loaded.ws, index));
        return QString::fromStdString(windows1251ToUtf8(text));
    }
};

// The first story of a team: half of the file translated and imported, the rest
// translated in the same file and imported again, and once more with nothing new. A
// leading я, which Save writes as 0xA4, reads as the translation that put it there,
// and a translation whose typographic marks took their plain forms is applied too.
TEST_F(RepeatedImport, TheSameFileImportsAgainAndOnlyWhatIsNewApplies)
{
    for (ExchangeFormat format : {ExchangeFormat::Po, ExchangeFormat::Csv}) {
        for (bool rus : {false, true}) {
            const std::string what = std::string(format == ExchangeFormat::Po ? "po" : "csv") + (rus ? " --rus" : "");
            QDir("orig").removeRecursively();
            writeFile("old/game.ovl", gameScript());
            writeFile("old/dialogue.ovl", dialogueScript());
            std::vector<ExchangeEntry> entries = exportOld(rus);
            entryOf(entries, "game.ovl", 0).translation = QString::fromUtf8("яблоко «упало» снова");
            entryOf(entries, "dialogue.ovl", 3).translation = QString::fromUtf8("Пока");
            const ImportReport first = importThrough(entries, format, rus);
            EXPECT_TRUE(first.allApplied()) << what;
            EXPECT_EQ(reportOf(first, "game.ovl").replaced, 1) << what;

            const auto written = filesIn({"old", "orig"});
            const ImportReport second = importThrough(entries, format, rus);
            EXPECT_TRUE(second.allApplied()) << what;
            for (const QString script : {"game.ovl", "dialogue.ovl"}) {
                EXPECT_EQ(reportOf(second, script).replaced, 0) << what;
                EXPECT_EQ(reportOf(second, script).alreadyApplied, 1) << what;
                EXPECT_TRUE(reportOf(second, script).notes.empty()) << what;
            }
            EXPECT_EQ(filesIn({"old", "orig"}), written) << what << ": not a byte changed";

            entryOf(entries, "game.ovl", 1).translation = QString::fromUtf8("Кай: привет");
            entryOf(entries, "dialogue.ovl", 6).translation = QString::fromUtf8("Конец");
            const ImportReport third = importThrough(entries, format, rus);
            EXPECT_TRUE(third.allApplied()) << what;
            for (const QString script : {"game.ovl", "dialogue.ovl"}) {
                EXPECT_EQ(reportOf(third, script).replaced, 1) << what;
                EXPECT_EQ(reportOf(third, script).alreadyApplied, 1) << what;
            }
            EXPECT_EQ(phraseNow("game.ovl", 0), QString::fromUtf8("яблоко \"упало\" снова")) << what;
            EXPECT_EQ(phraseNow("game.ovl", 1), QString::fromUtf8("Кай: привет")) << what;
            EXPECT_EQ(phraseNow("game.ovl", 2), "...") << what;
            EXPECT_EQ(phraseNow("dialogue.ovl", 3), QString::fromUtf8("Пока")) << what;
            EXPECT_EQ(phraseNow("dialogue.ovl", 6), QString::fromUtf8("Конец")) << what;
        }
    }
}

// A phrase changed after the export, by another import or in the editor, is not
// overwritten: the entry is refused with both texts, and the rest of its script is
// still imported. Once the translator takes the newer text, the file is clean again.
TEST_F(RepeatedImport, APhraseChangedSinceTheExportIsRefusedWithBothTexts)
{
    writeFile("old/dialogue.ovl", dialogueScript());
    std::vector<ExchangeEntry> team = exportOld();

    std::vector<ExchangeEntry> other = exportOld();
    entryOf(other, "dialogue.ovl", 3).translation = QString::fromUtf8("До встречи");
    ASSERT_TRUE(importThrough(other, ExchangeFormat::Csv).allApplied());

    entryOf(team, "dialogue.ovl", 3).translation = QString::fromUtf8("Пока");
    entryOf(team, "dialogue.ovl", 6).translation = QString::fromUtf8("Конец");
    const ImportReport report = importThrough(team, ExchangeFormat::Po);
    EXPECT_FALSE(report.allApplied());
    const ScriptImport& script = reportOf(report, "dialogue.ovl");
    ASSERT_EQ(script.refused.size(), 1u);
    EXPECT_EQ(script.refused[0].index, 3);
    EXPECT_EQ(script.refused[0].reason, Refusal::ChangedSinceExport);
    // Both texts first; what follows says why no history could tell a revision.
    EXPECT_TRUE(script.refused[0].detail.starts_with("the phrase now: \"До встречи\"; the translation: \"Пока\""))
        << script.refused[0].detail;
    EXPECT_GT(script.refused[0].fileLine, 0);
    EXPECT_EQ(script.replaced, 1);
    EXPECT_EQ(phraseNow("dialogue.ovl", 3), QString::fromUtf8("До встречи"));
    EXPECT_EQ(phraseNow("dialogue.ovl", 6), QString::fromUtf8("Конец"));

    // Another refusal in the script holds back its own entry only.
    entryOf(team, "dialogue.ovl", 5).translation = QString(80, QChar('x'));
    entryOf(team, "dialogue.ovl", 2).translation = QString::fromUtf8("Привет\nтам");
    const ImportReport mixed = importThrough(team, ExchangeFormat::Po);
    EXPECT_EQ(reportOf(mixed, "dialogue.ovl").refused.size(), 2u);
    EXPECT_EQ(reportOf(mixed, "dialogue.ovl").replaced, 1);
    EXPECT_EQ(phraseNow("dialogue.ovl", 2), QString::fromUtf8("Привет\x7Fтам"));
    EXPECT_EQ(phraseNow("dialogue.ovl", 5), "Hello\x7Fthere");

    entryOf(team, "dialogue.ovl", 5).translation.clear();
    entryOf(team, "dialogue.ovl", 3).translation = QString::fromUtf8("До встречи");
    const ImportReport taken = importThrough(team, ExchangeFormat::Po);
    EXPECT_TRUE(taken.allApplied());
    EXPECT_EQ(reportOf(taken, "dialogue.ovl").alreadyApplied, 3);
}

// Which entries are about their phrase as the scripts stand: one whose source is the
// original in any of its forms, or, in a file exported before the script had an
// original, the phrase's text then. An entry exported against an original that has
// been replaced since is stale, and so is one whose source is neither.
TEST_F(RepeatedImport, AnEntryIsCurrentByItsOriginalOrByThePhraseThen)
{
    const QString original = QString::fromUtf8("Кай: здравствуй");
    const QString inFontCodes = QString::fromStdString(windows1251ToUtf8(gameFontText("Кай: здравствуй")));
    const std::vector<uint8_t> newerGame =
        ScriptBuilder()
            .text(gameFontText("яблоко упало") + "\x01" + gameFontText("Кай: добрый вечер") + "\x01...")
            .bytes({0x00})
            .build();
    struct CurrentCase {
        const char* what;
        QString source;
        std::vector<ExportedPhrase> atExport;
        bool elsewhere = false; // old/ holds the script translated elsewhere, in font codes
        bool newerGame = false; // orig/ holds a newer game's script
        bool current = true;
    };
    const QString fingerprint = phraseFingerprint(windows1251Text("Кай: здравствуй"));
    const QString elsewhere = phraseFingerprint("Kai: hello");
    const CurrentCase cases[] = {
        {"held against the original", original, {ExportedPhrase{fingerprint, true}}},
        {"before the original, with --rus", original, {}},
        {"before the original, without --rus", inFontCodes, {}},
        {"before the original, a phrase translated then", "Kai: hello", {ExportedPhrase{elsewhere, false}}, true},
        {"the original replaced since", original, {ExportedPhrase{fingerprint, true}}, false, true, false},
        {"neither", QString::fromUtf8("Кай: привет"), {}, false, false, false},
    };
    for (const CurrentCase& c : cases) {
        QDir("orig").removeRecursively();
        writeFile("old/game.ovl", c.elsewhere ? translatedElsewhere() : gameScript());
        ASSERT_TRUE(QDir().mkpath("orig"));
        writeFile("orig/game.ovl", c.newerGame ? newerGame : gameScript());
        ExchangeEntry entry;
        entry.script = "game.ovl";
        entry.index = 1;
        entry.source = c.source;
        entry.atExport = c.atExport;
        entry.translation = QString::fromUtf8("Кай: добрый вечер!");
        const ImportReport report = importThrough({entry}, ExchangeFormat::Po);
        const ScriptImport& script = reportOf(report, "game.ovl");
        EXPECT_EQ(script.applied(), c.current) << c.what;
        if (!c.current) {
            ASSERT_EQ(script.refused.size(), 1u) << c.what;
            EXPECT_EQ(script.refused[0].reason, Refusal::Stale) << c.what;
        }
        EXPECT_EQ(phraseNow("game.ovl", 1) == entry.translation, c.current) << c.what;
    }
}

// Export holds each phrase against its original: the source is the original in
// readable letters with --rus or without, the translation the phrase where it is
// translated, and each entry records the phrase as it is.
TEST_F(RepeatedImport, ExportTakesTheSourceFromTheOriginal)
{
    writeFile("old/game.ovl", gameScript());
    std::vector<ExchangeEntry> first = exportOld();
    entryOf(first, "game.ovl", 0).translation = QString::fromUtf8("яблоко съедено");
    ASSERT_TRUE(importThrough(first, ExchangeFormat::Po).allApplied());

    for (bool rus : {false, true}) {
        std::vector<ExchangeEntry> entries = exportOld(rus);
        ASSERT_EQ(entries.size(), 3u);
        const QString sources[] = {QString::fromUtf8("яблоко упало"), QString::fromUtf8("Кай: здравствуй"), "..."};
        const QString translations[] = {QString::fromUtf8("яблоко съедено"), {}, {}};
        for (int i = 0; i < 3; ++i) {
            const ExchangeEntry& entry = entryOf(entries, "game.ovl", i);
            EXPECT_EQ(entry.source, sources[i]) << i << (rus ? " --rus" : "");
            EXPECT_EQ(entry.translation, translations[i]) << i << (rus ? " --rus" : "");
            ASSERT_EQ(entry.atExport.size(), 1u) << i;
            EXPECT_TRUE(entry.atExport[0].sourceIsOriginal) << i;
            const QString now = translations[i].isEmpty() ? sources[i] : translations[i];
            EXPECT_EQ(entry.atExport[0].fingerprint, phraseFingerprint(windows1251Text(now.toStdString()))) << i;
        }
    }
}

} // namespace
} // namespace velmora::testing
