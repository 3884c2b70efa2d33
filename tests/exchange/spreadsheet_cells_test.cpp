// What a spreadsheet did to a cell, told from what a translator typed: the forms a
// spreadsheet writes a number, a date or a time in, held against the original they
// came from, and the error values of formulas. The texts that only look alike stay
// the translator's.

#include <gtest/gtest.h>

#include "exchange/spreadsheet_cells.h"

namespace velmora::testing {
namespace {

TEST(SpreadsheetCells, TellsASpreadsheetsFormOfTheOriginalFromATranslation)
{
    const struct {
        const char* original;
        const char* cell;
        bool changed;
    } cases[] = {
        // Leading zeros dropped, and a fraction's trailing zeros.
        {"007", "7", true},
        {"000", "0", true},
        {"0123456789", "123456789", true},
        {"1.50", "1.5", true},
        {"1,50", "1,5", true},
        {"1.0", "1", true},
        {"-007", "-7", true},
        // An exponent written out, or in the spreadsheet's form, more than 15 digits
        // rounded.
        {"1e5", "100000", true},
        {"1e5", "1.00E+05", true},
        {"1E5", "1,00E+05", true},
        {"1e-2", "0.01", true},
        {"123456", "1.23E+05", true},
        {"12345678901234567890", "1.23456789012346E+019", true},
        {"12345678901234567890", "12345678901234600000", true},
        {"1,000", "1000", true},
        // A day and a month in either order, with the original's year or any.
        {"1/2", "01/02/26", true},
        {"1/2", "01.02.2026", true},
        {"1/2", "2026-02-01", true},
        {"1/2", "2-Jan", true},
        {"1.2.", "01.02.26", true},
        {"1.2", "01.02.2026", true},
        {"12/25", "25.12.2026", true},
        {"1/2/2024", "2024-01-02", true},
        {"2026-02-01", "01.02.2026", true},
        {"2026-02-01", "01/02/26 00:00", true},
        // A time with its seconds or a 12-hour clock.
        {"12:30", "12:30:00", true},
        {"12:30", "12:30:00 PM", true},
        {"0:30", "12:30:00 AM", true},
        {"13:05", "01:05:00 PM", true},

        // The original itself, and what a translator writes.
        {"007", "007", false},
        {"007", "Агент 007", false},
        {"007", "07", false},
        {"007", "7.0", false},
        {"1.5", "1,5", false},
        {"1,5", "1.5", false},
        {"1e5", "10^5", false},
        {"1e5", "1.01E+05", false},
        {"1/2", "1/2", false},
        {"1/2", "половина", false},
        {"1/2", "01.03.2026", false},
        {"1/2/2024", "01.02.2025", false},
        {"12:30", "12:31:00", false},
        {"12:30", "00:30:00 AM", false},
        // An original that is no number, date or time in whole.
        {"Agent 007", "Agent 7", false},
        {"Page 1/2", "Page 01.02.2026", false},
        {"3 apples", "3", false},
        {"v1.2.0", "1.2", false},
        {"40/50", "01.01.2026", false},
        {"24:61", "01:01:00", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSpreadsheetFormOf(QString::fromUtf8(c.cell), QString::fromUtf8(c.original)), c.changed)
            << c.original << " as " << c.cell;
    }
}

TEST(SpreadsheetCells, KnowsTheErrorValuesOfFormulas)
{
    for (const char* error : {"Err:501", "Err:509", "Err:502", "#NAME?", "#VALUE!", "#REF!", "#DIV/0!", "#N/A", "#NUM!",
                              "#NULL!", "#SPILL!", " #N/A "}) {
        EXPECT_TRUE(isSpreadsheetError(error)) << error;
    }
    for (const char* text : {"Err:5", "Err:509 again", "#NAME? here", "#1", "#", "N/A", "Error"})
        EXPECT_FALSE(isSpreadsheetError(text)) << text;
}

} // namespace
} // namespace velmora::testing
