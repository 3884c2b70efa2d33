#pragma once

// The CSV form of an exchange file (RFC 4180, UTF-8) for spreadsheets: one row per
// phrase under the column names location ("script:index", as in msgctxt), source,
// target, fuzzy (a translation the translator has not confirmed, as a PO entry's
// fuzzy flag), kind, limit, offset and exported (the phrase at export, as the PO
// comment records it). translate-toolkit's csv2po reads location, source and target by
// these names. A spreadsheet takes a cell that begins with =, +, - or @ for a formula,
// so such a first character of a text is written as its escape (\x3D ...), which
// reads back as the same byte.

#include <QByteArray>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/exchange_formats.h"
#include "workspace/result.h"

namespace velmora {

inline constexpr const char* CsvColumns = "location,source,target,fuzzy,kind,limit,offset,exported";

[[nodiscard]] QByteArray writeCsv(const std::vector<ExchangeEntry>& entries);

// The rows the entries add after the column names.
[[nodiscard]] std::string writeCsvEntries(const std::vector<ExchangeEntry>& entries);

// Columns are found by their names, so a spreadsheet may reorder them or add its own:
// the phrase by location or context ("script:index"), or by script and index; its
// source; the translation as target or translation; fuzzy, optional, marked as
// translate-toolkit marks it (1, x, true, yes or fuzzy). The separator is the one of
// ",", ";" and tab that the header row holds most of: a spreadsheet in a Russian locale
// saves with ";". A file that is not UTF-8 is read as Windows-1251, what such a
// spreadsheet saves by default, with a notice. A file of translate-toolkit's po2csv
// (location, source and target, none of our other columns) has each backslash written
// twice, which is undone. What a spreadsheet did to a cell (an error value, a number
// or a date in its own form) is import's to refuse, entry by entry
// (spreadsheet_cells.h).
[[nodiscard]] Result<ExchangeContent> readCsv(const QByteArray& file, const std::string& path);

} // namespace velmora
