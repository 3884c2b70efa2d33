#pragma once

// The CSV form of an exchange file (RFC 4180, UTF-8) for spreadsheets: one row per
// phrase under the column names script, index, offset, kind, limit, source,
// translation. A spreadsheet takes a cell that begins with =, +, - or @ for a
// formula, so such a first character of a text is written as its escape (\x3D ...),
// which reads back as the same byte.

#include <QByteArray>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "workspace/result.h"

namespace velmora {

inline constexpr const char* CsvColumns = "script,index,offset,kind,limit,source,translation";

[[nodiscard]] QByteArray writeCsv(const std::vector<ExchangeEntry>& entries);

// Columns are found by their names, so a spreadsheet may reorder them or add its own;
// script, index, source and translation must be there.
[[nodiscard]] Result<std::vector<ExchangeEntry>> readCsv(const QByteArray& file, const std::string& path);

} // namespace velmora
