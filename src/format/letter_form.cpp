#include "format/letter_form.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velmora {

namespace {

// What one byte tells of a phrase's letters, bit by bit.
enum Evidence : uint8_t {
    // A small letter: only Windows-1251 has any at E0..FF.
    Windows1251Evidence = 1,
    // A0..BF are font codes of letters (ы..я and the capitals А..Щ); in Windows-1251
    // they hold no letter except Ё (A8) and ё (B8).
    FontEvidence = 2,
    // C0..DF, A8, B8: Windows-1251 capitals and Ё, ё, and also font codes of letters.
    EitherWay = 4,
};

// Every byte's evidence looked up at once: check and export classify every phrase of
// the game and of its originals.
constexpr std::array<uint8_t, 256> EvidenceOfByte = [] {
    std::array<uint8_t, 256> evidence{};
    for (int byte = 0xA0; byte <= 0xBF; ++byte)
        evidence[size_t(byte)] = FontEvidence;
    for (int byte = 0xC0; byte <= 0xDF; ++byte)
        evidence[size_t(byte)] = EitherWay;
    for (int byte = 0xE0; byte <= 0xFF; ++byte)
        evidence[size_t(byte)] = Windows1251Evidence;
    evidence[0xA8] = evidence[0xB8] = EitherWay;
    return evidence;
}();

} // namespace

PhraseLetters phraseLetters(std::string_view text, bool bodyPhrase)
{
    if (leadsWithYa(text, bodyPhrase))
        text.remove_prefix(1);
    uint8_t seen = 0;
    for (char c : text) {
        seen |= EvidenceOfByte[uint8_t(c)];
        if (seen & Windows1251Evidence)
            return PhraseLetters::Windows1251;
    }
    if (seen & FontEvidence)
        return PhraseLetters::Font;
    return seen & EitherWay ? PhraseLetters::Ambiguous : PhraseLetters::None;
}

LetterForm letterFormOf(const std::vector<PhraseLetters>& verdicts)
{
    auto any = [&](PhraseLetters letters) {
        return std::find(verdicts.begin(), verdicts.end(), letters) != verdicts.end();
    };
    const bool font = any(PhraseLetters::Font);
    const bool windows1251 = any(PhraseLetters::Windows1251);
    if (font && windows1251)
        return LetterForm::Mixed;
    if (windows1251)
        return LetterForm::Windows1251;
    // Scripts come from the game in font codes, and text typed here has small letters:
    // capitals alone are the game's.
    if (font || any(PhraseLetters::Ambiguous))
        return LetterForm::Font;
    return LetterForm::None;
}

PhraseLetters lettersIn(LetterForm form, PhraseLetters verdict)
{
    if (verdict != PhraseLetters::Ambiguous)
        return verdict;
    switch (form) {
    case LetterForm::Font:
        return PhraseLetters::Font;
    case LetterForm::Windows1251:
        return PhraseLetters::Windows1251;
    case LetterForm::None:
    case LetterForm::Mixed:
        break;
    }
    return verdict;
}

ScriptLetters classifyLetters(const std::vector<PhraseBytes>& phrases)
{
    ScriptLetters letters;
    letters.phrases.reserve(phrases.size());
    for (const PhraseBytes& phrase : phrases)
        letters.phrases.push_back(phraseLetters(phrase.text, phrase.bodyPhrase));
    letters.form = letterFormOf(letters.phrases);
    for (PhraseLetters& verdict : letters.phrases)
        verdict = lettersIn(letters.form, verdict);
    return letters;
}

std::string_view letterName(PhraseLetters letters)
{
    switch (letters) {
    case PhraseLetters::None:
        return "none";
    case PhraseLetters::Font:
        return "font";
    case PhraseLetters::Windows1251:
        return "windows-1251";
    case PhraseLetters::Ambiguous:
        return "ambiguous";
    }
    return {};
}

std::string_view letterName(LetterForm form)
{
    switch (form) {
    case LetterForm::None:
        return "none";
    case LetterForm::Font:
        return "font";
    case LetterForm::Windows1251:
        return "windows-1251";
    case LetterForm::Mixed:
        return "mixed";
    }
    return {};
}

} // namespace velmora
