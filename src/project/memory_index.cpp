#include "project/memory_index.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "project/memory_words.h"

namespace velmora {

namespace {

// The word's n-th place; a word held more often than this counts as held this often.
constexpr uint32_t MostPlaces = 255;

uint64_t tokenOf(uint32_t word, uint32_t place)
{
    return uint64_t(word) << 8 | std::min(place, MostPlaces);
}

// A text's hash without its two lowest bits, which a fill key gives to the kind.
uint64_t textKey(std::string_view text)
{
    return std::hash<std::string_view>{}(text) & ~uint64_t(3);
}

// For a double worked out from whole numbers: a value that should be whole is not
// taken for the one below it.
constexpr double Slack = 1e-9;

// The tokens of a word list: each word with the number of its place among the same words.
template <class Each> void forEachToken(const std::vector<uint32_t>& words, Each each)
{
    std::unordered_map<uint32_t, uint32_t> seen;
    for (const uint32_t word : words)
        each(tokenOf(word, ++seen[word]));
}

} // namespace

uint64_t fillKey(PhraseKind kind, std::string_view original)
{
    // The kind in the two lowest bits: the same original of another kind is another key.
    return textKey(original) | uint64_t(kind);
}

uint32_t MemoryIndex::source(const std::string& name, bool memoryFile)
{
    const auto [found, added] = named_.try_emplace({memoryFile, name}, uint32_t(sources_.size()));
    if (!added) {
        if (!memoryFile) {
            sources_[found->second].waiting.clear();
            for (MemoryPhrase& phrase : phrases_) {
                if (phrase.source == found->second)
                    phrase.live = false;
            }
        }
        return found->second;
    }
    sources_.push_back({name, memoryFile, {}});
    return found->second;
}

std::optional<uint32_t> MemoryIndex::findSource(std::string_view name, bool memoryFile) const
{
    const auto found = named_.find(std::make_pair(memoryFile, std::string(name)));
    return found == named_.end() ? std::nullopt : std::optional<uint32_t>(found->second);
}

void MemoryIndex::addPhrase(uint32_t source, uint32_t index, std::optional<PhraseKind> kind, std::string original,
                            std::string translation)
{
    const auto id = uint32_t(phrases_.size());
    MemoryPhrase phrase{source, index, kind, true, std::move(original), std::move(translation), {}};
    for (std::string& word : textWords(phrase.original).folded) {
        const auto [found, added] = words_.try_emplace(std::move(word), uint32_t(words_.size()));
        phrase.words.push_back(found->second);
    }
    forEachToken(phrase.words, [&](uint64_t token) {
        const auto [found, added] = tokens_.try_emplace(token, uint32_t(lists_.size()));
        if (added)
            lists_.emplace_back();
        lists_[found->second].push_back(id);
    });
    byOriginal_[textKey(phrase.original)].push_back(id);
    if (!sources_[source].memoryFile)
        byTranslation_[textKey(phrase.translation)].push_back(id);
    phrases_.push_back(std::move(phrase));
}

void MemoryIndex::addWaiting(uint32_t source, PhraseKind kind, std::string_view original)
{
    sources_[source].waiting.push_back(fillKey(kind, original));
}

bool MemoryIndex::offered(uint32_t id, const Question& question) const
{
    const MemoryPhrase& phrase = phrases_[id];
    return phrase.live && phrase.source != question.hidden &&
           !(question.self && question.self->first == phrase.source && question.self->second == phrase.index);
}

std::vector<MemoryMatch> MemoryIndex::closest(std::string_view original, const Question& question) const
{
    std::vector<MemoryMatch> best;
    if (question.limit == 0)
        return best;
    const auto before = [](const MemoryMatch& a, const MemoryMatch& b) {
        return a.rank.above(b.rank) || (!b.rank.above(a.rank) && a.phrase < b.phrase);
    };
    const auto full = [&] { return best.size() == question.limit; };
    const auto matchOf = [&](uint32_t id, double similarity, bool exact) {
        // A memory file's match counts a point less than the game's same match.
        const double penalty = sources_[phrases_[id].source].memoryFile ? 0.01 : 0;
        return MemoryMatch{id, similarity, {similarity - penalty, exact}};
    };
    const auto offer = [&](const MemoryMatch& match) {
        if (question.floor && !match.rank.above(*question.floor))
            return;
        if (full() && !before(match, best.back()))
            return;
        best.insert(
            std::find_if(best.begin(), best.end(), [&](const MemoryMatch& held) { return before(match, held); }),
            match);
        if (best.size() > question.limit)
            best.pop_back();
    };
    // The least similarity a match may have and still be offered.
    const auto bar = [&] {
        double least = question.least;
        if (question.floor)
            least = std::max(least, question.floor->score);
        if (full())
            least = std::max(least, best.back().rank.score);
        return least;
    };

    for (const uint32_t id : withOriginal(original)) {
        if (offered(id, question))
            offer(matchOf(id, 1.0, true));
    }

    // The question's words, a word the index never met under a number of its own.
    std::vector<uint32_t> asked;
    std::unordered_map<std::string, uint32_t> unknown;
    for (std::string& word : textWords(original).folded) {
        const auto found = words_.find(word);
        if (found != words_.end()) {
            asked.push_back(found->second);
        } else {
            const auto [named, added] =
                unknown.try_emplace(std::move(word), std::numeric_limits<uint32_t>::max() - uint32_t(unknown.size()));
            asked.push_back(named->second);
        }
    }
    const size_t n = asked.size();
    if (n == 0)
        return best;

    // The lists of the question's words, the shortest first; an unknown word's is empty.
    std::vector<const std::vector<uint32_t>*> lists;
    static const std::vector<uint32_t> none;
    forEachToken(asked, [&](uint64_t token) {
        const auto found = tokens_.find(token);
        lists.push_back(found == tokens_.end() ? &none : &lists_[found->second]);
    });
    std::stable_sort(lists.begin(), lists.end(), [](const auto* a, const auto* b) { return a->size() < b->size(); });

    std::vector<bool> seen(phrases_.size(), false);
    for (const uint32_t id : withOriginal(original))
        seen[id] = true;
    for (size_t read = 0; read < lists.size(); ++read) {
        // A phrase in none of the lists read so far shares at most n - read of the
        // question's words, and so differs in at least max(n, m) - (n - read) of them.
        const size_t shared = n - read;
        const double most = double(shared) / double(n);
        if (most < bar() - Slack || (question.floor && most <= question.floor->score + Slack))
            break;
        for (const uint32_t id : *lists[read]) {
            if (seen[id])
                continue;
            seen[id] = true;
            // Of the phrases met here, none can rank above a match of the same score
            // (they are not the same original) nor come before one read before it.
            if (full() && most <= best.back().rank.score + Slack && (best.back().rank.exact || id > best.back().phrase))
                break;
            if (!offered(id, question))
                continue;
            const std::vector<uint32_t>& words = phrases_[id].words;
            const size_t larger = std::max(n, words.size());
            const double upper = double(std::min({n, words.size(), shared})) / double(larger);
            if (upper < bar() - Slack)
                continue;
            const auto allowed = size_t(std::floor((1 - bar()) * double(larger) + Slack));
            const size_t distance = wordDistance(asked, words, allowed);
            if (distance <= allowed)
                offer(matchOf(id, double(larger - distance) / double(larger), false));
        }
    }
    return best;
}

std::vector<uint32_t> MemoryIndex::withOriginal(std::string_view original) const
{
    std::vector<uint32_t> found;
    const auto bucket = byOriginal_.find(textKey(original));
    if (bucket == byOriginal_.end())
        return found;
    for (const uint32_t id : bucket->second) {
        if (phrases_[id].live && phrases_[id].original == original)
            found.push_back(id);
    }
    return found;
}

std::vector<uint32_t> MemoryIndex::withTranslation(std::string_view translation) const
{
    std::vector<uint32_t> found;
    const auto bucket = byTranslation_.find(textKey(translation));
    if (bucket == byTranslation_.end())
        return found;
    for (const uint32_t id : bucket->second) {
        if (phrases_[id].live && phrases_[id].translation == translation)
            found.push_back(id);
    }
    return found;
}

std::vector<uint32_t> MemoryIndex::withFillKey(uint64_t key) const
{
    std::vector<uint32_t> found;
    const auto bucket = byOriginal_.find(key & ~uint64_t(3));
    if (bucket == byOriginal_.end())
        return found;
    for (const uint32_t id : bucket->second) {
        const MemoryPhrase& phrase = phrases_[id];
        if (phrase.live && phrase.kind && fillKey(*phrase.kind, phrase.original) == key)
            found.push_back(id);
    }
    return found;
}

} // namespace velmora
