#include "cli/json_text.h"

namespace velmora {

bool textFromJson(const QString& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        bytes += char(c.unicode());
    }
    return true;
}

QJsonArray jsonTextArray(const std::vector<std::string>& lines)
{
    QJsonArray array;
    for (const std::string& line : lines)
        array.append(jsonText(line));
    return array;
}

} // namespace velmora
