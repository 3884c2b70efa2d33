// The CSV files LibreOffice Calc saved of an export once a translator typed the
// translations into it (tests/fixtures/spreadsheets, made by make-fixtures there):
// opened with Calc's default settings, every number, date and time of an original it
// recognised and every formula's error value is refused on its own line, the rest
// imported; opened with every column as text, the whole file imports. With ",", ";"
// and tab between the cells alike.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "exchange/phrase_fingerprint.h"
#include "format/windows1251.h"
#include "support/loaded_script.h"

namespace velmora::testing {
namespace {

const QString Fixtures = QStringLiteral(VELMORA_SPREADSHEET_FIXTURES);

class SpreadsheetFiles : public ExchangeWorkspace {
protected:
    // old/numbers.ovl as it was exported, and its originals.
    void SetUp() override
    {
        QDir("old").removeRecursively();
        QDir("orig").removeRecursively();
        QFile::remove("velmora.db");
        ASSERT_TRUE(QDir().mkpath("old"));
        ASSERT_TRUE(QFile::copy(Fixtures + "/old/numbers.ovl", "old/numbers.ovl"));
        ASSERT_EQ(runVelmora({"originals"}).status, 0);
    }

    static std::string phrase(size_t index)
    {
        const LoadedScript loaded = loadFromDisk("old/numbers.ovl");
        return windows1251ToUtf8(exchangedPhrases(loaded.ws, nullptr).at(index));
    }
};

// Each phrase of numbers.ovl: its original, what the translator typed, and what each
// way of opening the file gives.
struct Row {
    const char* original;
    const char* typed;
    // The refusal after "numbers.ovl, phrase N: " with the default settings and with
    // special numbers detected; empty where the translation imports.
    std::string byDefault;
    std::string special;
};

const std::string Hint = "; open the file with every column as text";

std::string changed(const char* original, const char* source, const char* translation)
{
    std::string text = "changed by a spreadsheet? the original is \"" + std::string(original) +
                       "\", the file's source \"" + source + "\"";
    if (translation)
        text += " and its translation \"" + std::string(translation) + "\"";
    return text + Hint;
}

std::string error(const char* value)
{
    return "a spreadsheet's error value (the translation is \"" + std::string(value) +
           "\": the spreadsheet took the cell for a formula" + Hint + ")";
}

const Row Rows[] = {
    {"007", "007", changed("007", "7", "7"), changed("007", "7", "7")},
    {"1e5", "1e5", changed("1e5", "100000", "100000"), changed("1e5", "1.00E+05", "1.00E+05")},
    {"1/2", "1/2", "", changed("1/2", "01/02/26", "01/02/26")},
    {"12345678901234567890", "12345678901234567890",
     changed("12345678901234567890", "1.23456789012346E+019", "1.23456789012346E+019"),
     changed("12345678901234567890", "1.23456789012346E+019", "1.23456789012346E+019")},
    {"12:30", "12:30", "", changed("12:30", "12:30:00 PM", "12:30:00 PM")},
    {"Hello", "=Привет всем", error("Err:509"), error("Err:509")},
    {"Bye", "=1/0", error("#DIV/0!"), error("#DIV/0!")},
    {"Yes", "=NA()", error("#N/A"), error("#N/A")},
    {"No", "=Пока", error("#NAME?"), error("#NAME?")},
    {"Agent 007", "Агент 007", "", ""},
    {"Page 1/2", "Страница 1/2", "", ""},
    {"3 apples", "3 яблока", "", ""},
    {"1.50", "1.50", changed("1.50", "1.5", "1.5"), changed("1.50", "1.5", "1.5")},
    {"2026-02-01", "2026-02-01", "", ""},
    {"1,000", "1 000", changed("1,000", "1000", nullptr), changed("1,000", "1000", nullptr)},
};

TEST_F(SpreadsheetFiles, ImportRefusesWhatCalcChangedEachOnItsOwnLine)
{
    enum class Opened { ByDefault, SpecialNumbers, AsText };
    const std::pair<const char*, Opened> modes[] = {
        {"default", Opened::ByDefault}, {"special-numbers", Opened::SpecialNumbers}, {"as-text", Opened::AsText}};
    for (const auto& [mode, opened] : modes) {
        for (const char* separator : {"comma", "semicolon", "tab"}) {
            SetUp();
            const QString file = QString("%1-%2.csv").arg(mode, separator);
            ASSERT_TRUE(QFile::copy(Fixtures + "/" + file, file)) << file.toStdString();
            const ToolRun run = runVelmora({"import", file});

            std::string err;
            int refused = 0;
            int applied = 0;
            for (size_t i = 0; i < std::size(Rows); ++i) {
                const Row& row = Rows[i];
                const std::string& refusal = opened == Opened::ByDefault        ? row.byDefault
                                             : opened == Opened::SpecialNumbers ? row.special
                                                                                : std::string();
                const bool same = std::string(row.original) == row.typed;
                if (!refusal.empty()) {
                    // The row of phrase i begins on line i + 2, after the column names.
                    err += file.toStdString() + ":" + std::to_string(i + 2) + ": error: numbers.ovl, phrase " +
                           std::to_string(i) + ": " + refusal + "\n";
                    ++refused;
                } else {
                    applied += same;
                }
                const std::string now = phrase(i);
                EXPECT_EQ(now, refusal.empty() ? row.typed : row.original) << file.toStdString() << ": " << i;
            }
            const int replaced = int(std::size(Rows)) - refused - applied;
            std::string summary = "numbers.ovl: " + std::to_string(replaced) + " phrases replaced, " +
                                  std::to_string(applied) + " already applied";
            if (refused > 0)
                summary += ", " + std::to_string(refused) + " refused";
            EXPECT_EQ(run.status, refused > 0 ? 3 : 0) << file.toStdString();
            EXPECT_EQ(run.err.toStdString(), err) << file.toStdString();
            EXPECT_EQ(run.out.toStdString(), summary + "\n") << file.toStdString();
        }
    }
}

} // namespace
} // namespace velmora::testing
