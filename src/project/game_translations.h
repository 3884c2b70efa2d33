#pragma once

// Every translated phrase of the game with its original, as the project database's
// index holds them, and nothing else of the game's memory: what the consistency
// warnings of `velmora check` need, read in one query without the word index that
// the suggestions are answered through.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/game_memory.h"
#include "project/project_database.h"

namespace velmora {

class GameTranslations {
public:
    // A translated phrase of the script named `scripts()[script]`; texts in the
    // memory's form (game_memory.h). Added script by script, in the order of names.
    void add(const std::string& script, size_t index, PhraseKind kind, std::string original, std::string translation);

    // Every phrase, by script and index, as the consistency warnings take them.
    [[nodiscard]] std::vector<TranslatedPhrase> phrases() const;

private:
    // A text of `texts_`: the texts stand back to back in blocks that never move, so
    // that a game's worth of short phrases costs its letters and not a string's
    // storage each, nor a copy of them all as the storage grows.
    struct Text {
        uint32_t block = 0;
        uint32_t at = 0;
        uint32_t size = 0;
    };
    struct Row {
        uint32_t script = 0;
        uint32_t index = 0;
        PhraseKind kind = PhraseKind::Dialogue;
        Text original;
        Text translation;
    };
    [[nodiscard]] Text keep(const std::string& text);
    [[nodiscard]] std::string_view textOf(Text text) const
    {
        return std::string_view(texts_[text.block]).substr(text.at, text.size);
    }

    std::vector<std::string> scripts_;
    std::vector<Row> rows_;
    std::vector<std::string> texts_;
};

struct GameTranslationsRead {
    ProjectOutcome outcome; // not done: the translations were worked out from the scripts' files
    GameTranslations translations;
};

// The index as it stands, scripts by name; when the database cannot serve, the
// scripts' files instead, and the outcome says why.
[[nodiscard]] GameTranslationsRead readGameTranslations(const ProjectOptions& options);

} // namespace velmora
