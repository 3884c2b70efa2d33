/*
 * Builds a JSON array from byte strings, one element each, in their order.
 */
#include "cli/json_text.h"

namespace velmora {

QJsonArray jsonTextArray(const std::vector<std::string>& lines)
{
    QJsonArray array;
    for (const std::string& line : lines)
        array.append(jsonText(line));
    return array;
}

} // namespace velmora
