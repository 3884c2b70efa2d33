#pragma once

// The pieces an exchange file's writer appends to the one buffer it makes the file
// in, without a text of their own in between.

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

#include <charconv>
#include <concepts>
#include <iterator>

namespace velmora {

// The text's UTF-8 bytes, as QString::toUtf8 gives them.
inline void appendUtf8(QByteArray& out, QStringView text)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype at = out.size();
    out.resize(at + toUtf8.requiredSpace(text.size()));
    char* const end = toUtf8.appendToBuffer(out.data() + at, text);
    out.resize(end - out.constData());
}

// The number in lower-case digits of `base`, as QString::number writes it.
inline void appendNumber(QByteArray& out, std::integral auto number, int base = 10)
{
    char digits[72];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number, base);
    out.append(digits, qsizetype(end.ptr - digits));
}

} // namespace velmora
