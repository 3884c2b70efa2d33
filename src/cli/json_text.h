#pragma once

// The command-line tool's JSON form of 8-bit text: byte b is the code point U+00bb.

#include <QJsonArray>
#include <QString>

#include <string>
#include <vector>

namespace velmora {

[[nodiscard]] inline QString jsonText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// The 8-bit string back from its JSON form; false when a character is above U+00FF.
[[nodiscard]] bool textFromJson(const QString& text, std::string& bytes);

[[nodiscard]] QJsonArray jsonTextArray(const std::vector<std::string>& lines);

template <class Integers> [[nodiscard]] QJsonArray jsonNumberArray(const Integers& values)
{
    QJsonArray array;
    for (auto value : values)
        array.append(int(value));
    return array;
}

} // namespace velmora
