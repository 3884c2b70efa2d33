/*
 * Sorts typed Windows-1251 bytes one by one: each is copied, swapped for a plain form from a fixed
 * table, or dropped, and swaps and drops are noted beside the resulting text. The notes of several
 * lines can be merged into one set, from which the wording of a message is then built.
 */
#include "format/new_text.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

struct PlainForm {
    uint8_t mark;
    // Views a string literal, so the copy that a Replacement takes stays valid after
    // prepareNewText returns.
    std::string_view with;
};

// Windows-1251 codes of the typographic marks and their plain forms. A tab, which the
// game has no use for in a line, is a space.
constexpr std::array<PlainForm, 14> PlainForms = {{
    {0xAB, "\""},  // «
    {0xBB, "\""},  // »
    {0x84, "\""},  // „
    {0x93, "\""},  // “
    {0x94, "\""},  // ”
    {0x91, "'"},   // ‘
    {0x92, "'"},   // ’
    {0x82, "'"},   // ‚
    {0x96, "-"},   // –
    {0x97, "-"},   // —
    {0x85, "..."}, // …
    {0xA0, " "},   // no-break space
    {0xB9, "N"},   // №
    {0x09, " "},   // tab
}};

const PlainForm* plainFormOf(uint8_t byte)
{
    const auto form =
        std::find_if(PlainForms.begin(), PlainForms.end(), [&](const PlainForm& f) { return f.mark == byte; });
    return form == PlainForms.end() ? nullptr : &*form;
}

bool held(std::string_view text, uint8_t byte)
{
    return text.find(char(byte)) != std::string_view::npos;
}

// Compared by mark, not by plain form: « and » both become a straight quotation mark, yet each is
// listed.
void noteReplaced(NewText& text, Replacement replacement)
{
    const auto seen = [&](const Replacement& r) { return r.mark == replacement.mark; };
    if (std::none_of(text.replaced.begin(), text.replaced.end(), seen))
        text.replaced.push_back(replacement);
}

void noteKeptOut(NewText& text, uint8_t byte)
{
    if (std::find(text.keptOut.begin(), text.keptOut.end(), byte) == text.keptOut.end())
        text.keptOut.push_back(byte);
}

} // namespace

NewText prepareNewText(std::string_view typed, std::string_view heldText)
{
    NewText result;
    result.text.reserve(typed.size());
    for (const char c : typed) {
        const uint8_t byte = uint8_t(c);
        // Held bytes are tested first, so a « that the phrase already had stays and is not
        // reported. A tab lies below 0x80 and would pass as plain, so it is excluded here to reach
        // the table and become a space.
        if (held(heldText, byte) || (isPlainTextByte(byte) && byte != 0x09)) {
            result.text += c;
            result.drawnAsOtherLetters |= (c == '#' || c == '@') && !held(heldText, byte);
            continue;
        }
        if (const PlainForm* form = plainFormOf(byte)) {
            result.text += form->with;
            noteReplaced(result, {byte, form->with});
            continue;
        }
        // The byte is dropped and the loop goes on, so only keptOut tells that something is absent
        // from the text.
        noteKeptOut(result, byte);
    }
    return result;
}

// Merges the notes alone; reports.text is left as it was.
void addReports(NewText& reports, const NewText& line)
{
    for (const Replacement& r : line.replaced)
        noteReplaced(reports, r);
    for (const uint8_t byte : line.keptOut)
        noteKeptOut(reports, byte);
    reports.drawnAsOtherLetters |= line.drawnAsOtherLetters;
}

std::string replacementText(const std::vector<Replacement>& replaced)
{
    std::string text;
    for (const Replacement& r : replaced) {
        if (!text.empty())
            text += "; ";
        text += r.mark == 0x09 ? std::string("tab") : std::string(1, char(r.mark));
        text += " replaced by ";
        text += r.mark == 0xA0 || r.mark == 0x09 ? std::string("space") : std::string(r.with);
    }
    return text;
}

std::string characterName(uint8_t byte)
{
    // Neither has a character that can be seen.
    if (byte == 0x98)
        return "the byte 0x98";
    if (byte == 0xAD)
        return "the soft hyphen";
    return std::string(1, char(byte));
}

// An empty list gives the reason alone, with its leading space.
std::string keptOutText(const std::vector<uint8_t>& keptOut)
{
    std::string text;
    for (const uint8_t byte : keptOut) {
        if (!text.empty())
            text += ", ";
        text += characterName(byte);
    }
    return text + std::string(KeptOutReason);
}

} // namespace velmora
