#pragma once

// The forms of exchange file, one row each: the name --format gives it, the file
// endings it is known by, and its reader and writer. A new form is a new row.

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_entry.h"
#include "workspace/result.h"

namespace velmora {

enum class ExchangeFormat {
    Po,
    Pot, // a template: read as PO, written with every msgstr empty
    Csv,
};

// What a reader makes of a file: its entries, and what the translator should know of
// how they were read (a character set taken for granted, another tool's escapes undone).
struct ExchangeContent {
    std::vector<ExchangeEntry> entries;
    std::vector<std::string> notices;
};

struct ExchangeFormatRow {
    ExchangeFormat format;
    std::string_view name;
    // Lower case, without the dot, an empty one for none; the first is the one a file of
    // this form is named with.
    std::array<std::string_view, 2> endings;
    Result<ExchangeContent> (*read)(const QByteArray& file, const std::string& path);
    // `created` is the time a PO file's header names. The file of no entries is the
    // head of every file, and each entry adds its own text after it, the text that
    // writeEntries makes: a file can be made a few entries at a time.
    QByteArray (*write)(const std::vector<ExchangeEntry>& entries, const QDateTime& created);
    std::string (*writeEntries)(const std::vector<ExchangeEntry>& entries);
};

// Every row; the first is the form used where nothing tells which.
[[nodiscard]] std::span<const ExchangeFormatRow> exchangeFormats();

[[nodiscard]] const ExchangeFormatRow& exchangeFormatRow(ExchangeFormat format);

// The row named `name` (lower case), or nullptr.
[[nodiscard]] const ExchangeFormatRow* exchangeFormatNamed(std::string_view name);

} // namespace velmora
