/*
 * Turns an original into one string of bytes and back. A version byte comes first, then the phrase
 * count with a kind byte and a text for each phrase, then the saved texts that differ from the
 * decoded ones, each with its index. FormReader takes the parts in the order originalForm wrote
 * them, so the two sides must change together, and FormVersion with them.
 */
#include "project/original_form.h"

#include <cstdint>

#include "project/index_rows.h"

namespace velmora {

namespace {

// The form's first byte: a form written otherwise is not read.
constexpr char FormVersion = 1;

// Four bytes, the lowest first, whatever the machine's own order: 300 is written as 2C 01 00 00.
// The number has to fit 32 bits.
void putNumber(std::string& form, size_t number)
{
    const auto value = uint32_t(number);
    for (int shift = 0; shift < 32; shift += 8)
        form.push_back(char((value >> shift) & 0xFF));
}

void putText(std::string& form, std::string_view text)
{
    putNumber(form, text.size());
    form.append(text);
}

// Reads a form back, failing for good at the first thing that is not there.
class FormReader {
public:
    // Holds a view only, so the bytes must outlive the reader.
    explicit FormReader(std::string_view form) : form_(form) {}

    std::optional<uint8_t> byte()
    {
        if (form_.empty())
            return std::nullopt;
        const auto value = uint8_t(form_.front());
        form_.remove_prefix(1);
        return value;
    }

    std::optional<size_t> number()
    {
        if (form_.size() < 4)
            return std::nullopt;
        uint32_t value = 0;
        // By way of uint8_t, since a char may be signed and a byte such as FF would then fill the
        // higher bits too.
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(form_[size_t(i)])) << (8 * i);
        form_.remove_prefix(4);
        return value;
    }

    std::optional<std::string> text()
    {
        const std::optional<size_t> size = number();
        // The four bytes of the size are already taken off, so it is held against the text bytes
        // that are left.
        if (!size || *size > form_.size())
            return std::nullopt;
        std::string text(form_.substr(0, *size));
        form_.remove_prefix(*size);
        return text;
    }

    [[nodiscard]] bool atEnd() const { return form_.empty(); }

private:
    std::string_view form_;
};

} // namespace

std::string originalForm(const ScriptOriginal& original)
{
    std::string form(1, FormVersion);
    putNumber(form, original.entries.size());
    for (size_t i = 0; i < original.entries.size(); ++i) {
        form.push_back(char(kindNumber(original.kinds[i])));
        putText(form, original.entries[i]);
    }
    // Counted in a pass of its own, as the count stands before the records it counts.
    size_t differ = 0;
    for (size_t i = 0; i < original.saved.size(); ++i)
        differ += original.saved[i] != original.decoded[i];
    putNumber(form, differ);
    for (size_t i = 0; i < original.saved.size(); ++i) {
        if (original.saved[i] == original.decoded[i])
            continue;
        putNumber(form, i);
        putText(form, original.saved[i]);
    }
    return form;
}

std::optional<ScriptOriginal> originalOfForm(std::string_view form)
{
    if (form.empty() || form.front() != FormVersion)
        return std::nullopt;
    FormReader reader(form.substr(1));
    const std::optional<size_t> count = reader.number();
    // Each phrase takes five bytes at least: a damaged count is not believed.
    if (!count || *count > form.size() / 5)
        return std::nullopt;
    std::vector<std::string> entries;
    std::vector<PhraseKind> kinds;
    entries.reserve(*count);
    kinds.reserve(*count);
    for (size_t i = 0; i < *count; ++i) {
        const std::optional<uint8_t> kind = reader.byte();
        std::optional<std::string> entry = reader.text();
        // A number that does not come back the same from kindOfNumber names no kind, so the form
        // is refused rather than read with another kind.
        if (!kind || !entry || kindNumber(kindOfNumber(*kind)) != *kind)
            return std::nullopt;
        kinds.push_back(kindOfNumber(*kind));
        entries.push_back(std::move(*entry));
    }
    // Made before the differing texts are read, as they are laid over single places of its `saved`
    // list.
    ScriptOriginal original = originalOfPhrases(std::move(entries), std::move(kinds));
    const std::optional<size_t> differ = reader.number();
    if (!differ)
        return std::nullopt;
    for (size_t i = 0; i < *differ; ++i) {
        const std::optional<size_t> index = reader.number();
        std::optional<std::string> saved = reader.text();
        if (!index || !saved || *index >= original.saved.size())
            return std::nullopt;
        original.saved[*index] = std::move(*saved);
    }
    // Bytes left over mean a form that originalForm did not write.
    if (!reader.atEnd())
        return std::nullopt;
    return original;
}

} // namespace velmora
