#include "session/phrase_checks.h"

#include <algorithm>
#include <array>

#include "format/game_text.h"
#include "format/windows1251.h"
#include "session/phrase_problems.h"
#include "session/phrase_search.h"

namespace velmora {

namespace {

using enum CheckSeverity;
using enum CheckSubject;
using Said = std::vector<CheckFinding>;

// Adds a sentence of what fails; runChecks names the check.
void say(Said& said, std::string sentence)
{
    said.push_back({nullptr, std::move(sentence)});
}

constexpr uint8_t NoBreakSpace = 0xA0;
constexpr uint8_t Ellipsis = 0x85; // … in Windows-1251, read as "..."
constexpr uint8_t OpeningGuillemet = 0xAB;
constexpr uint8_t ClosingGuillemet = 0xBB;

// What a byte of readable text is to the checks, as bits.
enum ByteClass : uint8_t {
    Space = 1,     // a space, a tab, a no-break space
    LineBreak = 2, // the editor's line separator
    WordByte = 4,  // a letter of Windows-1251 (Latin, Russian, Ё, ё) or a digit: what words are made of
    Digit = 8,
    Bracket = 16, // ( ) [ ] { } « » or a straight double quote
    EndMark = 32, // . ! ? : , - and …, which may end a sentence
};

constexpr std::array<uint8_t, 256> byteClasses()
{
    std::array<uint8_t, 256> classes{};
    for (const uint8_t byte : std::initializer_list<uint8_t>{' ', '\t', NoBreakSpace})
        classes[byte] |= Space;
    classes[uint8_t(LineSeparator)] |= LineBreak;
    for (int byte = 0; byte < 256; ++byte) {
        const bool digit = byte >= '0' && byte <= '9';
        if (digit || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC0 || byte == 0xA8 ||
            byte == 0xB8)
            classes[size_t(byte)] |= WordByte;
        if (digit)
            classes[size_t(byte)] |= Digit;
    }
    for (const uint8_t byte :
         std::initializer_list<uint8_t>{'(', ')', '[', ']', '{', '}', '"', OpeningGuillemet, ClosingGuillemet})
        classes[byte] |= Bracket;
    for (const uint8_t byte : std::initializer_list<uint8_t>{'.', '!', '?', ':', ',', '-', Ellipsis})
        classes[byte] |= EndMark;
    return classes;
}

constexpr std::array<uint8_t, 256> ByteClasses = byteClasses();

bool is(char c, uint8_t classes)
{
    return (ByteClasses[uint8_t(c)] & classes) != 0;
}

// Calls `each` with every number (a run of digits) of `text`, in order.
template <class Each> void forEachNumber(std::string_view text, Each each)
{
    for (size_t begin = 0; begin < text.size();) {
        if (!is(text[begin], Digit)) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < text.size() && is(text[end], Digit))
            ++end;
        each(text.substr(begin, end - begin));
        begin = end;
    }
}

// What one pass over a text saw: a check looks closer only where it saw something,
// so that the checks of a whole script cost about one reading of its texts.
struct TextScan {
    uint8_t seen = 0; // the classes of all its bytes
    size_t lineBreaks = 0;
    bool doubleSpace = false;
    // Two words of one length parted by white space alone: perhaps one word twice.
    bool wordsAlike = false;

    [[nodiscard]] bool holds(uint8_t classes) const { return (seen & classes) != 0; }
};

TextScan scanTranslation(std::string_view text)
{
    TextScan scan;
    size_t wordLength = 0, lastWordLength = 0;
    bool partedBySpace = false; // white space alone since the last word
    char previous = 0;
    for (const char c : text) {
        const uint8_t classes = ByteClasses[uint8_t(c)];
        scan.seen |= classes;
        if (classes & WordByte) {
            ++wordLength;
        } else {
            if (wordLength > 0) {
                scan.wordsAlike = scan.wordsAlike || (partedBySpace && wordLength == lastWordLength);
                lastWordLength = wordLength;
                wordLength = 0;
                partedBySpace = true;
            }
            partedBySpace = partedBySpace && (classes & (Space | LineBreak));
            scan.lineBreaks += (classes & LineBreak) != 0;
            scan.doubleSpace = scan.doubleSpace || (c == ' ' && previous == ' ');
        }
        previous = c;
    }
    scan.wordsAlike = scan.wordsAlike || (wordLength > 0 && partedBySpace && wordLength == lastWordLength);
    return scan;
}

// Of the original, what the checks want of every phrase; the rest they read when the
// translation gives them cause.
struct OriginalScan {
    uint8_t seen = 0;
    size_t lineBreaks = 0;
    size_t numbers = 0;
    std::string_view firstNumber;

    [[nodiscard]] bool holds(uint8_t classes) const { return (seen & classes) != 0; }
};

OriginalScan scanOriginal(std::string_view text)
{
    OriginalScan scan;
    for (const char c : text)
        scan.seen |= ByteClasses[uint8_t(c)];
    scan.lineBreaks = size_t(std::count(text.begin(), text.end(), LineSeparator));
    if (scan.holds(Digit)) {
        forEachNumber(text, [&](std::string_view number) {
            if (scan.numbers++ == 0)
                scan.firstNumber = number;
        });
    }
    return scan;
}

} // namespace

// The two texts a check of a translation holds against each other, each read once.
struct PhraseScan {
    TextScan mine;
    OriginalScan theirs;
};

namespace {

std::string quoted(std::string_view text)
{
    return '"' + windows1251ToUtf8(text) + '"';
}

bool leadingSpace(const CheckedPhrase& phrase, const PhraseScan&, Said&)
{
    const std::string_view original = *phrase.original;
    return !phrase.readable.empty() && is(phrase.readable.front(), Space) &&
           (original.empty() || !is(original.front(), Space));
}

bool trailingSpace(const CheckedPhrase& phrase, const PhraseScan&, Said&)
{
    const std::string_view original = *phrase.original;
    return !phrase.readable.empty() && is(phrase.readable.back(), Space) &&
           (original.empty() || !is(original.back(), Space));
}

bool doubleSpace(const CheckedPhrase& phrase, const PhraseScan& scan, Said&)
{
    return scan.mine.doubleSpace && phrase.original->find("  ") == std::string_view::npos;
}

// The run of . ! ? : , - and … that ends a text, white space after it left aside.
std::string_view endRun(std::string_view text)
{
    while (!text.empty() && is(text.back(), Space | LineBreak))
        text.remove_suffix(1);
    size_t begin = text.size();
    while (begin > 0 && is(text[begin - 1], EndMark))
        --begin;
    return text.substr(begin);
}

// A run with … read as "...": ASCII, like every run.
std::string spelledOut(std::string_view run)
{
    std::string spelled;
    for (const char c : run)
        spelled += uint8_t(c) == Ellipsis ? std::string_view("...") : std::string_view(&c, 1);
    return spelled;
}

bool endPunctuation(const CheckedPhrase& phrase, const PhraseScan&, Said& said)
{
    const std::string_view mine = endRun(phrase.readable);
    const std::string_view theirs = endRun(*phrase.original);
    if (mine == theirs)
        return false;
    const std::string myRun = spelledOut(mine), theirRun = spelledOut(theirs);
    if (myRun == theirRun)
        return false;
    // Said in one string: a translated script may fail this in every other phrase.
    std::string& text = said.emplace_back().message;
    text.reserve(80);
    text += myRun.empty() ? "ends without punctuation" : "ends with \"" + myRun + '"';
    text += " where the original ends ";
    text += theirRun.empty() ? "without" : "with \"" + theirRun + '"';
    return true;
}

std::string linesText(size_t lines)
{
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// Lines as the dialog counts them: a line break at the very end opens none, but the
// text box shows the next text lower, so it counts too.
bool lineCount(const CheckedPhrase& phrase, const PhraseScan& scan, Said& said)
{
    const bool mineEnds = phrase.readable.ends_with(LineSeparator);
    const bool theirsEnd = phrase.original->ends_with(LineSeparator);
    const size_t mine = scan.mine.lineBreaks + 1 - mineEnds, theirs = scan.theirs.lineBreaks + 1 - theirsEnd;
    if (mine != theirs) {
        say(said,
            linesText(mine) + " where the original has " + std::to_string(theirs) + ": the text box's layout changes");
        return true;
    }
    if (mineEnds == theirsEnd)
        return false;
    say(said, mineEnds ? "ends with a line break where the original does not"
                       : "ends without the line break that ends the original");
    return true;
}

// Each word that stands twice in a row, in any case, parted by white space alone; a
// part of a hyphenated word ("кто-то то") is no word of its own.
std::vector<std::string> doubledWords(std::string_view text)
{
    const std::string folded = foldForSearch(text);
    std::vector<std::string> doubled;
    std::string_view previous;
    size_t previousEnd = 0;
    for (size_t begin = 0; begin < text.size();) {
        if (!is(text[begin], WordByte)) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < text.size() && is(text[end], WordByte))
            ++end;
        const std::string_view word = std::string_view(folded).substr(begin, end - begin);
        const bool partedBySpace =
            !previous.empty() && std::all_of(text.begin() + long(previousEnd), text.begin() + long(begin),
                                             [](char c) { return is(c, Space | LineBreak); });
        const size_t previousBegin = previousEnd - previous.size();
        const bool hyphenated =
            (previousBegin > 0 && text[previousBegin - 1] == '-') || (end < text.size() && text[end] == '-');
        if (partedBySpace && !hyphenated && word == previous &&
            std::find(doubled.begin(), doubled.end(), word) == doubled.end())
            doubled.emplace_back(word);
        previous = word;
        previousEnd = end;
        begin = end;
    }
    return doubled;
}

// A word the original doubles too ("Ха ха") is the author's.
bool doubledWord(const CheckedPhrase& phrase, const PhraseScan& scan, Said& said)
{
    if (!scan.mine.wordsAlike)
        return false;
    const std::vector<std::string> mine = doubledWords(phrase.readable);
    const std::vector<std::string> theirs = mine.empty() ? mine : doubledWords(*phrase.original);
    bool doubled = false;
    for (const std::string& word : mine) {
        if (std::find(theirs.begin(), theirs.end(), word) != theirs.end())
            continue;
        say(said, "the word " + quoted(word) + " twice in a row");
        doubled = true;
    }
    return doubled;
}

// Whether `text` holds `number` `times` times or more.
bool holds(std::string_view text, std::string_view number, size_t times)
{
    forEachNumber(text, [&](std::string_view found) { times -= times > 0 && found == number; });
    return times == 0;
}

// Each number of the original, as often as the original gives it; a phrase holds a
// few numbers, so each is counted where it stands rather than kept in a map.
bool missingNumbers(const CheckedPhrase& phrase, const PhraseScan& scan, Said& said)
{
    if (scan.theirs.numbers == 0)
        return false;
    // Most phrases with a number have one, kept.
    if (scan.theirs.numbers == 1 && holds(phrase.readable, scan.theirs.firstNumber, 1))
        return false;
    const std::string_view original = *phrase.original;
    std::string missing;
    size_t count = 0;
    forEachNumber(original, [&](std::string_view number) {
        const std::string_view upToIt = original.substr(0, size_t(number.data() - original.data()) + number.size());
        size_t times = 0;
        forEachNumber(upToIt, [&](std::string_view found) { times += found == number; });
        // Named once, where the translation first falls short of it.
        if (holds(phrase.readable, number, times) || !holds(phrase.readable, number, times - 1))
            return;
        missing += (missing.empty() ? "" : ", ") + std::string(number);
        ++count;
    });
    if (count == 0)
        return false;
    say(said, count == 1 ? "the original's number " + missing + " is missing"
                         : "the original's numbers " + missing + " are missing");
    return true;
}

// Every bracket closed in order, and the straight double quotes in pairs.
bool balanced(std::string_view text)
{
    std::string closers;
    size_t quotes = 0;
    for (const char c : text) {
        if (!is(c, Bracket))
            continue;
        const uint8_t byte = uint8_t(c);
        if (c == '(' || c == '[' || c == '{' || byte == OpeningGuillemet) {
            closers += c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : char(ClosingGuillemet);
        } else if (c == '"') {
            ++quotes;
        } else {
            if (closers.empty() || closers.back() != c)
                return false;
            closers.pop_back();
        }
    }
    return closers.empty() && quotes % 2 == 0;
}

// A text without a bracket is balanced.
bool unbalancedBrackets(const CheckedPhrase& phrase, const PhraseScan& scan, Said&)
{
    return scan.mine.holds(Bracket) && !balanced(phrase.readable) &&
           (!scan.theirs.holds(Bracket) || balanced(*phrase.original));
}

// What the game reads otherwise than the editor shows it, said as the hazards say it.
bool gameLetters(const CheckedPhrase& phrase, const PhraseScan&, Said& said)
{
    bool hazard = false;
    if (phrase.file) {
        if (auto leadingYa = leadingYaHazard(*phrase.file, phrase.text, phrase.offset, phrase.kind)) {
            say(said, std::move(*leadingYa));
            hazard = true;
        }
    }
    for (std::string& drawn : phraseHazards(phrase.text, phrase.kind, phrase.letters)) {
        say(said, std::move(drawn));
        hazard = true;
    }
    return hazard;
}

// A whole original in quotes, each line break as ↵: two originals of several lines
// side by side in one sentence.
std::string quotedLines(std::string_view text)
{
    std::string said = "\"";
    for (const char c : text)
        said += c == LineSeparator ? std::string("\u21B5") : windows1251ToUtf8(std::string_view(&c, 1));
    return said + '"';
}

// Both originals, so that the translator sees what changed without opening the game.
bool outdated(const CheckedPhrase& phrase, const PhraseScan&, Said& said)
{
    if (!phrase.earlier)
        return false;
    say(said, "the original changed since the translation: " + quotedLines(*phrase.earlier) + " is now " +
                  quotedLines(phrase.original.value_or(std::string_view())));
    return true;
}

// clang-format off
constexpr CheckRow Rows[] = {
//   id                 severity looks at     look                message
    {"leading-space",   Warning, Translation, leadingSpace,       "begins with a space the original does not"},
    {"trailing-space",  Warning, Translation, trailingSpace,      "ends with a space the original does not"},
    {"double-space",    Warning, Translation, doubleSpace,        "two spaces in a row where the original has none"},
    {"end-punctuation", Warning, Translation, endPunctuation,     "ends in other punctuation than the original"},
    {"line-count",      Warning, Translation, lineCount,          "another number of lines than the original"},
    {"doubled-word",    Warning, Translation, doubledWord,        "the same word twice in a row"},
    {"numbers",         Warning, Translation, missingNumbers,     "a number of the original is missing"},
    {"brackets",        Warning, Translation, unbalancedBrackets, "unbalanced brackets or quotes, unlike the original"},
    {"game-letters",    Problem, GameBytes,   gameLetters,        "the game would show otherwise than the editor"},
    {"outdated",        Problem, History,     outdated,           "the original changed since the translation"},
};
// clang-format on

constexpr bool idsDiffer()
{
    for (size_t a = 0; a < std::size(Rows); ++a) {
        for (size_t b = a + 1; b < std::size(Rows); ++b) {
            if (Rows[a].id == Rows[b].id)
                return false;
        }
    }
    return true;
}
static_assert(idsDiffer(), "each check has an id of its own");

} // namespace

std::string_view severityName(CheckSeverity severity)
{
    return severity == Warning ? "warning" : "problem";
}

std::span<const CheckRow> phraseCheckTable()
{
    return Rows;
}

const CheckRow* findCheck(std::string_view id)
{
    const auto row = std::find_if(std::begin(Rows), std::end(Rows), [&](const CheckRow& r) { return r.id == id; });
    return row == std::end(Rows) ? nullptr : row;
}

std::vector<CheckFinding> runChecks(const CheckedPhrase& phrase)
{
    std::vector<CheckFinding> findings;
    PhraseScan scan;
    if (phrase.original)
        scan = {scanTranslation(phrase.readable), scanOriginal(*phrase.original)};
    for (const CheckRow& row : Rows) {
        if (row.subject == Translation && !phrase.original)
            continue;
        const size_t before = findings.size();
        if (!row.look(phrase, scan, findings))
            continue;
        if (findings.size() == before)
            findings.push_back({&row, std::string(row.message)});
        for (size_t said = before; said < findings.size(); ++said)
            findings[said].check = &row;
    }
    return findings;
}

} // namespace velmora
