#pragma once

// The pieces an exchange file's writer appends to the one buffer it makes its text
// in, without a text of their own in between. The buffer is a std::string: appending
// a few bytes to it costs a fraction of what a QByteArray's append does, and a writer
// appends a few bytes at a time.

#include <QStringEncoder>
#include <QStringView>

#include <charconv>
#include <concepts>
#include <iterator>
#include <string>

namespace velmora {

// The text's UTF-8 bytes, as QString::toUtf8 gives them.
inline void appendUtf8(std::string& out, QStringView text)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const size_t at = out.size();
    out.resize(at + size_t(toUtf8.requiredSpace(text.size())));
    char* const end = toUtf8.appendToBuffer(out.data() + at, text);
    out.resize(size_t(end - out.data()));
}

// The number in lower-case digits of `base`, as QString::number writes it.
inline void appendNumber(std::string& out, std::integral auto number, int base = 10)
{
    char digits[72];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number, base);
    out.append(digits, size_t(end.ptr - digits));
}

} // namespace velmora
