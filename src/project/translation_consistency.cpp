/*
 * Finds where the game's translations disagree with each other. One grouping, groupsBy, serves
 * both warnings: keyed by the original it gives originals translated in several ways, and with the
 * two members swapped, translations shared by several originals. consistencyGroups copies the
 * texts into groups that groupsOfScripts can then narrow down. openScriptConsistency builds no
 * groups and asks the GameMemory about each phrase of the open script instead.
 */
#include "project/translation_consistency.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace velmora {

namespace {

using Text = std::string_view TranslatedPhrase::*;

// The phrases of one kind and one `key` text that go with more than one `other` text:
// for each such key, a phrase of it and the uses of each other text, the most used
// first and then by text, each text's places in list order.
std::vector<std::pair<const TranslatedPhrase*, std::vector<TextUse>>>
groupsBy(const std::vector<TranslatedPhrase>& phrases, Text key, Text other)
{
    // The result points into `phrases` through these pointers, so that list must outlive it.
    std::vector<const TranslatedPhrase*> sorted;
    sorted.reserve(phrases.size());
    for (const TranslatedPhrase& phrase : phrases)
        sorted.push_back(&phrase);
    // Stable: the phrases of one text stay in list order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const TranslatedPhrase* a, const TranslatedPhrase* b) {
        // This order puts each group in one unbroken run and, inside it, each other text in a run
        // of its own.
        return std::tie(a->kind, a->*key, a->*other) < std::tie(b->kind, b->*key, b->*other);
    });
    const auto sameKey = [&](const TranslatedPhrase* a, const TranslatedPhrase* b) {
        return a->kind == b->kind && a->*key == b->*key;
    };
    std::vector<std::pair<const TranslatedPhrase*, std::vector<TextUse>>> groups;
    for (size_t begin = 0, end = 0; begin < sorted.size(); begin = end) {
        for (end = begin + 1; end < sorted.size() && sameKey(sorted[begin], sorted[end]);)
            ++end;
        // The run is sorted by its other text, so when the first and last agree, all between them
        // do too.
        if (sorted[begin]->*other == sorted[end - 1]->*other)
            continue;
        std::vector<TextUse> uses;
        for (size_t i = begin; i < end; ++i) {
            // Other texts A, A, B make two uses: A with two places, then B with one.
            if (uses.empty() || uses.back().text != sorted[i]->*other)
                uses.push_back({std::string(sorted[i]->*other), {}});
            uses.back().places.push_back({std::string(sorted[i]->script), sorted[i]->index});
        }
        // Stable, so equal counts stay in text order: A, B, C with 1, 3, 1 places become B, A, C.
        std::stable_sort(uses.begin(), uses.end(),
                         [](const TextUse& a, const TextUse& b) { return a.places.size() > b.places.size(); });
        groups.emplace_back(sorted[begin], std::move(uses));
    }
    return groups;
}

bool touches(const std::vector<TextUse>& uses, const std::set<std::string>& scripts)
{
    return std::any_of(uses.begin(), uses.end(), [&](const TextUse& use) {
        return std::any_of(use.places.begin(), use.places.end(),
                           [&](const PhrasePlace& place) { return scripts.count(place.script) > 0; });
    });
}

} // namespace

ConsistencyGroups consistencyGroups(const std::vector<TranslatedPhrase>& phrases)
{
    ConsistencyGroups groups;
    // `phrase` stands for its whole group, whose phrases share its kind and key text.
    for (auto& [phrase, translations] : groupsBy(phrases, &TranslatedPhrase::original, &TranslatedPhrase::translation))
        groups.inconsistent.push_back({phrase->kind, std::string(phrase->original), std::move(translations)});
    for (auto& [phrase, originals] : groupsBy(phrases, &TranslatedPhrase::translation, &TranslatedPhrase::original))
        groups.reused.push_back({phrase->kind, std::string(phrase->translation), std::move(originals)});
    return groups;
}

ConsistencyGroups groupsOfScripts(ConsistencyGroups groups, const std::set<std::string>& scripts)
{
    // A group that stays keeps its places in other scripts too; an empty `scripts` leaves no
    // group.
    std::erase_if(groups.inconsistent, [&](const InconsistentGroup& g) { return !touches(g.translations, scripts); });
    std::erase_if(groups.reused, [&](const ReusedGroup& g) { return !touches(g.originals, scripts); });
    return groups;
}

ScriptConsistency openScriptConsistency(const GameMemory& memory)
{
    ScriptConsistency found;
    for (const TranslatedPhrase& phrase : memory.openScriptPhrases()) {
        if (memory.translationsOf(phrase.kind, phrase.original).size() > 1)
            found.inconsistent.push_back(phrase.index);
        if (memory.originalsOf(phrase.kind, phrase.translation).size() > 1)
            found.reused.push_back(phrase.index);
    }
    return found;
}

} // namespace velmora
