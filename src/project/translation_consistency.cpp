#include "project/translation_consistency.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velmora {

namespace {

using Key = std::pair<PhraseKind, std::string_view>;
// For each key, the texts it goes with and the phrases of each.
using Grouped = std::map<Key, std::map<std::string_view, std::vector<PhrasePlace>>>;

std::vector<TextUse> usesOf(std::map<std::string_view, std::vector<PhrasePlace>>& texts)
{
    std::vector<TextUse> uses;
    for (auto& [text, places] : texts)
        uses.push_back({std::string(text), std::move(places)});
    std::stable_sort(uses.begin(), uses.end(),
                     [](const TextUse& a, const TextUse& b) { return a.places.size() > b.places.size(); });
    return uses;
}

bool touches(const std::vector<TextUse>& uses, const std::set<std::string>& scripts)
{
    return std::any_of(uses.begin(), uses.end(), [&](const TextUse& use) {
        return std::any_of(use.places.begin(), use.places.end(),
                           [&](const PhrasePlace& place) { return scripts.count(place.script) > 0; });
    });
}

} // namespace

ConsistencyGroups consistencyGroups(const GameMemory& memory)
{
    Grouped byOriginal, byTranslation;
    for (const TranslatedPhrase& phrase : memory.translatedPhrases()) {
        const PhrasePlace place{std::string(phrase.script), phrase.index};
        byOriginal[{phrase.kind, phrase.original}][phrase.translation].push_back(place);
        byTranslation[{phrase.kind, phrase.translation}][phrase.original].push_back(place);
    }
    ConsistencyGroups groups;
    for (auto& [key, translations] : byOriginal) {
        if (translations.size() > 1)
            groups.inconsistent.push_back({key.first, std::string(key.second), usesOf(translations)});
    }
    for (auto& [key, originals] : byTranslation) {
        if (originals.size() > 1)
            groups.reused.push_back({key.first, std::string(key.second), usesOf(originals)});
    }
    return groups;
}

ConsistencyGroups groupsOfScripts(ConsistencyGroups groups, const std::set<std::string>& scripts)
{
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
