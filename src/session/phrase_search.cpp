#include "session/phrase_search.h"

#include <QChar>

#include <array>
#include <cstdint>

#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

constexpr uint8_t CapitalYo = 0xA8; // Ё
constexpr uint8_t SmallYo = 0xB8;   // ё
constexpr uint8_t SmallYe = 0xE5;   // е

using ByteMap = std::array<uint8_t, 256>;

// Each Windows-1251 byte to its small letter, as Unicode has it: Latin, the Russian
// letters with Ё, and the other Cyrillic letters the code page holds.
ByteMap smallLetters()
{
    ByteMap map{};
    for (int byte = 0; byte < 256; ++byte) {
        map[size_t(byte)] = uint8_t(byte);
        const std::optional<char32_t> character = windows1251ToUnicode(uint8_t(byte));
        if (!character)
            continue;
        if (const std::optional<uint8_t> small = unicodeToWindows1251(QChar::toLower(*character)))
            map[size_t(byte)] = *small;
    }
    return map;
}

const ByteMap& foldMap(SearchOptions options)
{
    static const ByteMap plain = smallLetters();
    static const ByteMap yoAsYe = [] {
        ByteMap map = smallLetters();
        map[CapitalYo] = SmallYe;
        map[SmallYo] = SmallYe;
        return map;
    }();
    return options.yoAsYe ? yoAsYe : plain;
}

// The fold of a font code's letter, for a phrase still in the game's font codes.
ByteMap fontFoldMap(const ByteMap& fold)
{
    ByteMap map{};
    for (int byte = 0; byte < 256; ++byte)
        map[size_t(byte)] = fold[uint8_t(DecodeGameText(std::string(1, char(byte)))[0])];
    return map;
}

void foldInto(std::string& folded, std::string_view text, const ByteMap& fold)
{
    folded.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        folded[i] = char(fold[uint8_t(text[i])]);
}

} // namespace

std::string foldForSearch(std::string_view text, SearchOptions options)
{
    std::string folded;
    foldInto(folded, text, foldMap(options));
    return folded;
}

std::vector<size_t> findPhrases(const Workspace& ws, const ScriptOriginal* original, std::string_view query,
                                SearchOptions options)
{
    std::vector<size_t> found;
    if (query.empty())
        return found;
    const ByteMap& fold = foldMap(options);
    const ByteMap fontFold = fontFoldMap(fold);
    const std::string needle = foldForSearch(query, options);
    const std::vector<PhraseLetters> letters = scriptLetters(ws).phrases;
    // The original as RUS leaves it is in readable letters already.
    const bool withOriginal = original && original->decoded.size() == ws.Entries.size();

    std::string folded; // kept from one phrase to the next, so that its storage is reused
    const auto holds = [&](std::string_view text, const ByteMap& map) {
        foldInto(folded, text, map);
        return folded.find(needle) != std::string::npos;
    };
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        const ByteMap& map = letters[i] == PhraseLetters::Font ? fontFold : fold;
        if (holds(entryText(ws.Entries[i]), map) || (withOriginal && holds(entryText(original->decoded[i]), fold)))
            found.push_back(i);
    }
    return found;
}

} // namespace velmora
