/*
 * Keeps one table that ties each exchange format to its name, file endings, reader and writers,
 * and looks rows up by format or by name.
 */
#include "exchange/exchange_formats.h"

#include <algorithm>

#include "exchange/csv_file.h"
#include "exchange/po_file.h"

namespace velmora {

namespace {

// A CSV file names no time.
QByteArray writeCsvFile(const std::vector<ExchangeEntry>& entries, const QDateTime&)
{
    return writeCsv(entries);
}

const ExchangeFormatRow Rows[] = {
    {ExchangeFormat::Po, "po", {"po", ""}, readPo, writePo, writePoEntries},
    {ExchangeFormat::Pot, "pot", {"pot", ""}, readPo, writePot, writePotEntries},
    {ExchangeFormat::Csv, "csv", {"csv", "tsv"}, readCsv, writeCsvFile, writeCsvEntries},
};

} // namespace

std::span<const ExchangeFormatRow> exchangeFormats()
{
    return Rows;
}

const ExchangeFormatRow& exchangeFormatRow(ExchangeFormat format)
{
    // The result is dereferenced without a check, so each ExchangeFormat value needs its row in
    // Rows.
    return *std::find_if(std::begin(Rows), std::end(Rows),
                         [&](const ExchangeFormatRow& row) { return row.format == format; });
}

const ExchangeFormatRow* exchangeFormatNamed(std::string_view name)
{
    const auto found =
        std::find_if(std::begin(Rows), std::end(Rows), [&](const ExchangeFormatRow& row) { return row.name == name; });
    // The comparison is exact, so "PO" finds no row and gives null.
    return found == std::end(Rows) ? nullptr : found;
}

} // namespace velmora
