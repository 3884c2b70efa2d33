#pragma once

// What a spreadsheet opened with its default settings does to a cell of an exchange
// file: a text it takes for a formula is saved as the formula's error value, and a text
// it takes for a number, a date or a time is saved in its own form of that value ("007"
// as 7, "1e5" as 100000 or 1.00E+05, "1/2" as 01/02/26 or 01.02.2026, "12:30" as
// 12:30:00). Import holds each entry's cells against the phrase's original, so that
// such a cell is refused with its line rather than taken for a translation or a
// changed source.

#include <QString>

namespace velmora {

// Whether `cell` could be any of what follows at all: it begins with a digit, "-", "#"
// or "E". A quick test, so that a translation of words costs nothing more.
[[nodiscard]] bool mayBeSpreadsheetValue(const QString& cell);

// An error value of a formula: LibreOffice's Err:NNN, and the #NAME?, #VALUE!, #REF!,
// #DIV/0!, #N/A, #NUM!, #NULL! (and the newer kinds) of every spreadsheet.
[[nodiscard]] bool isSpreadsheetError(const QString& cell);

// `cell` is not `original` but what a spreadsheet writes for it once it has read the
// whole text as a number (leading zeros dropped, an exponent written out or in its
// own form, more than 15 digits rounded), a date (a day and a month in either order,
// with the year that `original` names or any other) or a time. Only an original that
// is such a text in whole can be changed so: "Agent 007" never is.
[[nodiscard]] bool isSpreadsheetFormOf(const QString& cell, const QString& original);

} // namespace velmora
