#pragma once

// The command-line tool's JSON form of 8-bit text: byte b is the code point U+00bb.
// (The edits that apply reads are read back from it in exchange/edit_list.h.)

#include <QJsonArray>
#include <QString>

#include <string>
#include <vector>

namespace velmora {

[[nodiscard]] inline QString jsonText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

[[nodiscard]] QJsonArray jsonTextArray(const std::vector<std::string>& lines);

template <class Integers> [[nodiscard]] QJsonArray jsonNumberArray(const Integers& values)
{
    QJsonArray array;
    for (auto value : values)
        array.append(int(value));
    return array;
}

} // namespace velmora
