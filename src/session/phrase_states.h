#pragma once

// Each phrase held against its original (the same script's phrase at the same
// index): the one computation of states that the editor and `velmora` share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

enum class PhraseState {
    Unknown,    // no original, or the phrase counts differ
    Untouched,  // the original's bytes
    Decoded,    // what RUS, and Save after it, make of the original
    Translated, // anything else
    // Translated from an earlier original than the one orig/ holds now: a newer game
    // changed the phrase's original, and the translator has not looked at it since.
    Outdated,
};

// One state per entry of the phrase list.
[[nodiscard]] std::vector<PhraseState> phraseStates(const std::vector<std::string>& entries,
                                                    const ScriptOriginal* original);

// "unknown", "untouched", "decoded", "translated", "outdated": the words dump uses.
[[nodiscard]] std::string_view stateName(PhraseState state);

struct TranslationProgress {
    size_t translated = 0;   // of the translatable phrases, those in the state translated (never outdated)
    size_t translatable = 0; // phrases with letters: a phrase without Cyrillic needs no translation
};

// Which phrases need a translation: those with letters in the original, or in the
// script itself where there is none to hold it against.
[[nodiscard]] std::vector<bool> translatablePhrases(const Workspace& workspace, const ScriptOriginal* original);

// Counts the phrases with letters in the original, or in the script itself where
// there is none to hold it against.
[[nodiscard]] TranslationProgress translationProgress(const Workspace& workspace, const ScriptOriginal* original);

} // namespace velmora
