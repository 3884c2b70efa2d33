#pragma once

// The game's memory: every translated phrase of the game with its original, as the
// project database's index holds them, the pairs of the translation memories in tm/,
// and the untouched and decoded phrases that a fill may reach. It is read from
// velmora.db once and kept; the script open in the editor is shown in it as it
// stands, unsaved commits included, in place of what the index holds of it. A
// question is answered through a word index (memory_index.h), never by reading the
// game again.
//
// Texts are readable letters (8-bit, lines split at LineSeparator) with a leading я
// as Windows-1251 writes it, whichever code the script holds it in.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/indexed_script.h"
#include "project/memory_index.h"
#include "project/memory_words.h"
#include "project/project_database.h"

namespace velmora {

// A phrase of a script of old/.
struct PhrasePlace {
    std::string script;
    size_t index = 0;

    friend auto operator<=>(const PhrasePlace&, const PhrasePlace&) = default;
};

// A suggestion for the phrase being edited.
struct Suggestion {
    int score = 0;      // 100 for the same original; a memory file's one point lower than the game's
    bool exact = false; // the same original in readable letters
    // The script of old/ and the phrase's index, or the memory file in tm/ (no index).
    std::string source;
    std::optional<size_t> index;
    std::string original;
    std::string translation;
    // The words of `original` where it differs from the phrase's original.
    std::vector<WordSpan> marked;
};

// One text and every phrase of the game that uses it, in list order.
struct TextUse {
    std::string text;
    std::vector<PhrasePlace> places;
};

// A translated phrase of the game as the memory holds it.
struct TranslatedPhrase {
    std::string_view script;
    size_t index = 0;
    PhraseKind kind = PhraseKind::Dialogue;
    std::string_view original;
    std::string_view translation;
};

// The text as the memory holds it: a body phrase's leading я as Windows-1251 writes it.
[[nodiscard]] std::string memoryText(std::string_view readable, PhraseKind kind);

class GameMemory {
public:
    // A script of old/ as the index holds it: its translated phrases become the
    // memory's, its untouched and decoded ones phrases a fill may reach. A script added
    // again takes the place of what was added of it before.
    void addScript(const std::string& name, const IndexedScript& script);
    // The same, a row at a time: begin, then each phrase.
    void beginScript(const std::string& name);
    void addTranslated(size_t index, PhraseKind kind, std::string_view original, std::string_view translation);
    void addWaiting(PhraseKind kind, std::string_view original);

    // A pair of the translation memory `file` of tm/.
    void addPair(const std::string& file, std::string_view original, std::string_view translation);

    // The script open in the editor as it stands, in place of what was added of it; an
    // empty name shows none.
    void showOpenScript(const std::string& name, const IndexedScript& script);
    [[nodiscard]] const std::string& openScript() const { return openName_; }

    // The suggestions for a phrase whose original is `original` (the memory's form):
    // the phrases of the game and the pairs of tm/ with the same original at 100 and
    // those with similar words from 75 up, at most `limit`. The nearest come first, the
    // same original before the same words, and of equal ones the open script's
    // phrases, then the others in the order the memory read them: the scripts by name
    // and each by index (one shown in the editor before, as its file was read again),
    // then the pairs of tm/. The phrase `asked` itself is never offered.
    [[nodiscard]] std::vector<Suggestion>
    suggest(std::string_view original, const std::optional<PhrasePlace>& asked = std::nullopt, size_t limit = 5) const;

    // The game's translations of its phrases of this kind and original, each text
    // once with the phrases that use it, the most used first.
    [[nodiscard]] std::vector<TextUse> translationsOf(PhraseKind kind, std::string_view original) const;
    // The originals of the game's phrases of this kind translated as `translation`.
    [[nodiscard]] std::vector<TextUse> originalsOf(PhraseKind kind, std::string_view translation) const;

    // Every translated phrase of the game (no pair of tm/), by script and index.
    [[nodiscard]] std::vector<TranslatedPhrase> translatedPhrases() const;
    // Those of the open script, by index.
    [[nodiscard]] std::vector<TranslatedPhrase> openScriptPhrases() const;

    // How many untouched and decoded phrases of the scripts other than the open one
    // have an original that is translated in exactly one way: what a fill of them
    // would take.
    [[nodiscard]] size_t fillableElsewhere() const;
    // Whether a script of old/ has a phrase that a fill would give a translation or list.
    [[nodiscard]] bool mayFill(const std::string& script) const;

    [[nodiscard]] size_t phraseCount() const;

private:
    // The phrases of both indices that a question about the game may take: the base
    // without the open script's, and the open script's as it stands.
    template <class Each>
    void forEachGamePhrase(const std::vector<uint32_t>& base, const std::vector<uint32_t>& open, Each each) const;
    [[nodiscard]] std::vector<TextUse> uses(const std::vector<uint32_t>& base, const std::vector<uint32_t>& open,
                                            PhraseKind kind, bool byTranslation) const;
    [[nodiscard]] size_t translationCount(uint64_t key) const;

    MemoryIndex base_;
    MemoryIndex open_;
    std::string openName_;
    std::optional<uint32_t> hidden_;         // the open script's source in the base
    std::optional<uint32_t> current_;        // the script whose rows are being added
    std::map<uint32_t, uint32_t> pairsRead_; // by memory file
};

struct GameMemoryRead {
    ProjectOutcome outcome;
    GameMemory memory;
};

// Every script of the index as it stands, in the order of their names. When the
// database cannot serve, the memory is worked out from the scripts' files instead and
// the outcome says why.
[[nodiscard]] GameMemoryRead readGameMemory(const ProjectOptions& options = {});

} // namespace velmora
