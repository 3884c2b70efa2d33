/*
 * Holds a phrase list against its original index by index and draws states and progress from the
 * comparison. translationProgress joins the results of phraseStates and translatablePhrases by
 * index, so both must give one value per entry. Without an original of the same length, states
 * stay Unknown and letters are looked for in the script itself, so progress reads as nothing
 * translated.
 */
#include "session/phrase_states.h"

#include "format/phrase_entry.h"
#include "workspace/script_letters.h"

namespace velmora {

std::vector<PhraseState> phraseStates(const std::vector<std::string>& entries, const ScriptOriginal* original)
{
    std::vector<PhraseState> states(entries.size(), PhraseState::Unknown);
    if (!original || original->entries.size() != entries.size())
        return states;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The texts, not the prefixes: a prefix only repeats what its text says.
        const std::string_view text = entryText(entries[i]);
        // The first match wins: a phrase that RUS leaves as it was equals both entries and
        // decoded, and counts as Untouched.
        if (text == entryText(original->entries[i]))
            states[i] = PhraseState::Untouched;
        else if (text == entryText(original->decoded[i]) || text == entryText(original->saved[i]))
            states[i] = PhraseState::Decoded;
        else if (const auto mark = original->outdated.find(i);
                 mark != original->outdated.end() && mark->second.translation == text)
            states[i] = PhraseState::Outdated;
        else
            states[i] = PhraseState::Translated;
    }
    return states;
}

std::string_view stateName(PhraseState state)
{
    switch (state) {
    case PhraseState::Untouched:
        return "untouched";
    case PhraseState::Decoded:
        return "decoded";
    case PhraseState::Translated:
        return "translated";
    case PhraseState::Outdated:
        return "outdated";
    case PhraseState::Unknown:
        break;
    }
    return "unknown";
}

std::vector<bool> translatablePhrases(const Workspace& ws, const ScriptOriginal* original)
{
    // The original decides where it can: a finished translation may hold no Cyrillic at all and
    // would otherwise drop out of the total.
    if (original && original->entries.size() == ws.Entries.size())
        return original->hasLetters;
    std::vector<bool> hasLetters;
    for (PhraseLetters letters : scriptLetters(ws).phrases)
        hasLetters.push_back(letters != PhraseLetters::None);
    return hasLetters;
}

TranslationProgress translationProgress(const Workspace& ws, const ScriptOriginal* original)
{
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    const std::vector<bool> hasLetters = translatablePhrases(ws, original);
    TranslationProgress progress;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!hasLetters[i])
            continue;
        ++progress.translatable;
        // Adds 1 or 0: three phrases with letters in the states Translated, Outdated and Untouched
        // give 1 of 3.
        progress.translated += states[i] == PhraseState::Translated;
    }
    return progress;
}

} // namespace velmora
