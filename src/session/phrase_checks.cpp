#include "session/phrase_checks.h"

#include <algorithm>
#include <map>

#include "format/game_text.h"
#include "format/windows1251.h"
#include "session/phrase_problems.h"
#include "session/phrase_search.h"

namespace velmora {

namespace {

using enum CheckSeverity;
using enum CheckSubject;
using Said = std::vector<std::string>;

constexpr uint8_t NoBreakSpace = 0xA0;
constexpr uint8_t Ellipsis = 0x85; // … in Windows-1251, read as "..."
constexpr uint8_t OpeningGuillemet = 0xAB;
constexpr uint8_t ClosingGuillemet = 0xBB;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || uint8_t(c) == NoBreakSpace;
}

bool isWhiteSpace(char c)
{
    return isSpace(c) || c == LineSeparator;
}

// A letter of Windows-1251 (Latin, Russian with Ё and ё) or a digit: what words are made of.
bool isWordByte(char c)
{
    const uint8_t byte = uint8_t(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

std::string quoted(std::string_view text)
{
    return '"' + windows1251ToUtf8(text) + '"';
}

bool leadingSpace(const CheckedPhrase& phrase, Said&)
{
    const std::string_view original = *phrase.original;
    return !phrase.readable.empty() && isSpace(phrase.readable.front()) &&
           (original.empty() || !isSpace(original.front()));
}

bool trailingSpace(const CheckedPhrase& phrase, Said&)
{
    const std::string_view original = *phrase.original;
    return !phrase.readable.empty() && isSpace(phrase.readable.back()) &&
           (original.empty() || !isSpace(original.back()));
}

bool doubleSpace(const CheckedPhrase& phrase, Said&)
{
    return phrase.readable.find("  ") != std::string_view::npos &&
           phrase.original->find("  ") == std::string_view::npos;
}

// The run of . ! ? : , - that ends a text, white space after it left aside; … as "...".
std::string endRun(std::string_view text)
{
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);
    std::string run;
    for (; !text.empty(); text.remove_suffix(1)) {
        const char c = text.back();
        if (uint8_t(c) == Ellipsis)
            run.insert(0, "...");
        else if (std::string_view(".!?:,-").find(c) != std::string_view::npos)
            run.insert(run.begin(), c);
        else
            break;
    }
    return run;
}

bool endPunctuation(const CheckedPhrase& phrase, Said& said)
{
    const std::string mine = endRun(phrase.readable);
    const std::string theirs = endRun(*phrase.original);
    if (mine == theirs)
        return false;
    said.push_back((mine.empty() ? std::string("ends without punctuation") : "ends with " + quoted(mine)) +
                   " where the original ends " + (theirs.empty() ? "without" : "with " + quoted(theirs)));
    return true;
}

std::string linesText(size_t lines)
{
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

bool lineCount(const CheckedPhrase& phrase, Said& said)
{
    const auto lines = [](std::string_view text) { return size_t(std::count(text.begin(), text.end(), LineSeparator)) + 1; };
    const size_t mine = lines(phrase.readable);
    const size_t theirs = lines(*phrase.original);
    if (mine == theirs)
        return false;
    said.push_back(linesText(mine) + " where the original has " + std::to_string(theirs) +
                   ": the text box's layout changes");
    return true;
}

// Each word that stands twice in a row, in any case, parted by white space alone; a
// part of a hyphenated word ("кто-то то") is no word of its own.
std::vector<std::string> doubledWords(std::string_view text)
{
    const std::string folded = foldForSearch(text);
    std::vector<std::string> doubled;
    size_t previousBegin = 0, previousEnd = 0;
    bool previous = false;
    for (size_t begin = 0; begin < text.size();) {
        if (!isWordByte(text[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < text.size() && isWordByte(text[end]))
            ++end;
        const std::string_view word = std::string_view(folded).substr(begin, end - begin);
        const bool partedBySpace = previous && std::all_of(text.begin() + long(previousEnd), text.begin() + long(begin), isWhiteSpace);
        const bool hyphenated = (previousBegin > 0 && text[previousBegin - 1] == '-') || (end < text.size() && text[end] == '-');
        if (partedBySpace && !hyphenated && word == std::string_view(folded).substr(previousBegin, previousEnd - previousBegin) &&
            std::find(doubled.begin(), doubled.end(), word) == doubled.end())
            doubled.emplace_back(word);
        previous = true;
        previousBegin = begin;
        previousEnd = end;
        begin = end;
    }
    return doubled;
}

// A word the original doubles too ("Ха ха") is the author's.
bool doubledWord(const CheckedPhrase& phrase, Said& said)
{
    const std::vector<std::string> theirs = doubledWords(*phrase.original);
    for (const std::string& word : doubledWords(phrase.readable)) {
        if (std::find(theirs.begin(), theirs.end(), word) == theirs.end())
            said.push_back("the word " + quoted(word) + " twice in a row");
    }
    return !said.empty();
}

// How often each number (a run of digits) stands in a text.
std::map<std::string_view, size_t> numbersIn(std::string_view text)
{
    std::map<std::string_view, size_t> numbers;
    for (size_t begin = 0; begin < text.size();) {
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        if (!isDigit(text[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        ++numbers[text.substr(begin, end - begin)];
        begin = end;
    }
    return numbers;
}

bool missingNumbers(const CheckedPhrase& phrase, Said& said)
{
    const std::map<std::string_view, size_t> mine = numbersIn(phrase.readable);
    std::string missing;
    size_t count = 0;
    for (const auto& [number, times] : numbersIn(*phrase.original)) {
        const auto found = mine.find(number);
        if (found != mine.end() && found->second >= times)
            continue;
        missing += (missing.empty() ? "" : ", ") + std::string(number);
        ++count;
    }
    if (count == 0)
        return false;
    said.push_back(count == 1 ? "the original's number " + missing + " is missing"
                              : "the original's numbers " + missing + " are missing");
    return true;
}

// Every bracket closed in order, and the straight double quotes in pairs.
bool balanced(std::string_view text)
{
    std::string closers;
    size_t quotes = 0;
    for (const char c : text) {
        const uint8_t byte = uint8_t(c);
        if (c == '(' || c == '[' || c == '{' || byte == OpeningGuillemet) {
            closers += c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : char(ClosingGuillemet);
        } else if (c == ')' || c == ']' || c == '}' || byte == ClosingGuillemet) {
            if (closers.empty() || closers.back() != c)
                return false;
            closers.pop_back();
        } else if (c == '"') {
            ++quotes;
        }
    }
    return closers.empty() && quotes % 2 == 0;
}

bool unbalancedBrackets(const CheckedPhrase& phrase, Said&)
{
    return balanced(*phrase.original) && !balanced(phrase.readable);
}

// What the game reads otherwise than the editor shows it, said as the hazards say it.
bool gameLetters(const CheckedPhrase& phrase, Said& said)
{
    if (phrase.file) {
        if (auto hazard = leadingYaHazard(*phrase.file, phrase.text, phrase.offset, phrase.kind))
            said.push_back(std::move(*hazard));
    }
    for (std::string& hazard : phraseHazards(phrase.text, phrase.kind, phrase.letters))
        said.push_back(std::move(hazard));
    return !said.empty();
}

bool outdated(const CheckedPhrase& phrase, Said&)
{
    return phrase.outdated;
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
    Said said;
    for (const CheckRow& row : Rows) {
        if (row.subject == Translation && !phrase.original)
            continue;
        said.clear();
        if (!row.look(phrase, said))
            continue;
        if (said.empty())
            findings.push_back({&row, std::string(row.message)});
        for (std::string& sentence : said)
            findings.push_back({&row, std::move(sentence)});
    }
    return findings;
}

} // namespace velmora
