#pragma once

// An exchange file as a whole: which of the two forms it has, and its text.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "workspace/result.h"

namespace velmora {

enum class ExchangeFormat { Po, Csv };

// Told by the extension (.po, .pot, .csv, any case), else by the content: a CSV file
// begins with its column names.
[[nodiscard]] ExchangeFormat exchangeFormatOf(const QString& path, const QByteArray& file);

[[nodiscard]] QByteArray writeExchangeFile(const std::vector<ExchangeEntry>& entries, ExchangeFormat format);

// Reads and parses the file at `path`.
[[nodiscard]] Result<std::vector<ExchangeEntry>> readExchangeFile(const QString& path);

// The file's bytes as UTF-8 text, a byte order mark dropped; refused when they are not UTF-8.
[[nodiscard]] Result<QString> utf8Text(const QByteArray& file, const std::string& path);

} // namespace velmora
