#pragma once

// What the index holds of one script of old/, worked out from its bytes and its
// original by the session's own computations (the loader, the phrase kinds, the
// letters, the states and the counts), never by a second copy of them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/phrase_kind.h"
#include "session/phrase_states.h"
#include "session/script_original.h"

namespace velmora {

struct IndexedPhrase {
    PhraseKind kind = PhraseKind::Dialogue;
    PhraseState state = PhraseState::Unknown;
    bool translatable = false;           // it has letters to translate
    std::string text;                    // the bytes the script holds
    std::string readable;                // the text in readable letters
    std::optional<std::string> original; // the original in readable letters; none while unknown
};

struct IndexedScript {
    bool loads = false; // read to its end; else it has no phrases here
    std::vector<IndexedPhrase> phrases;
    TranslationProgress progress;
};

[[nodiscard]] IndexedScript indexScript(std::vector<uint8_t> image, const ScriptOriginal* original);

// The same of a script loaded already: in the editor, as it stands with its unsaved
// commits.
[[nodiscard]] IndexedScript indexWorkspace(const Workspace& workspace, const ScriptOriginal* original);

// The texts of its phrases, in index order.
[[nodiscard]] std::vector<std::string> textsOf(const IndexedScript& script);

// The texts of a phrase list's entries, without their prefixes.
[[nodiscard]] std::vector<std::string> entryTexts(const std::vector<std::string>& entries);

} // namespace velmora
