#pragma once

// The seeds of the fuzz targets of the exchange readers: the demo workspace exported
// as the tests export it, translated in part, and brought into the forms other tools
// and spreadsheets write; and lists of edits for apply.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::fuzz {

struct ExchangeSeed {
    std::string target; // po, csv, tmx or edits
    std::string name;
    std::vector<uint8_t> bytes;
};

[[nodiscard]] std::vector<ExchangeSeed> exchangeSeeds();

} // namespace velmora::fuzz
