#pragma once

// What a reader of exchange files yields, imported into the scratch demo as
// `velmora import` imports it, with what import promises of any file checked: a
// script it reports unwritten keeps its bytes, every script still loads to its end,
// and the same entries imported again change no byte of a script held against the
// same original both times.

#include <vector>

#include "exchange/exchange_entry.h"

namespace velmora::fuzz {

void importIntoDemo(const std::vector<ExchangeEntry>& entries);

} // namespace velmora::fuzz
