/*
 * Gathers the translated phrases into packed storage and hands them out as views. The reader fills
 * it from one ordered query, or from the scripts themselves when the database cannot serve; both
 * ways go through add, which puts the texts in the memory's form before keep packs them.
 */
#include "project/game_translations.h"

#include <algorithm>
#include <optional>

#include "project/index_rows.h"
#include "project/project_connection.h"

namespace velmora {

void GameTranslations::add(const std::string& script, size_t index, PhraseKind kind, std::string original,
                           std::string translation)
{
    // Only the last name is compared, so the phrases of a script have to come together: one
    // returned to later would be listed a second time.
    if (scripts_.empty() || scripts_.back() != script)
        scripts_.push_back(script);
    const Text kept = keep(memoryText(original, kind));
    rows_.push_back({uint32_t(scripts_.size() - 1), uint32_t(index), kind, kept, keep(memoryText(translation, kind))});
}

GameTranslations::Text GameTranslations::keep(const std::string& text)
{
    constexpr size_t Block = size_t(1) << 20;
    // A block is never filled past its reserved capacity, since growing it would move letters
    // already handed out as views. With 4 bytes left, a text of 10 starts a new block; one longer
    // than `Block` gets a block of its own size.
    if (texts_.empty() || texts_.back().size() + text.size() > texts_.back().capacity()) {
        texts_.emplace_back();
        texts_.back().reserve(std::max(Block, text.size()));
    }
    std::string& block = texts_.back();
    const Text kept{uint32_t(texts_.size() - 1), uint32_t(block.size()), uint32_t(text.size())};
    block += text;
    return kept;
}

// The views point into this object's names and texts, so they are to be taken after the last add
// and used only while it lives.
std::vector<TranslatedPhrase> GameTranslations::phrases() const
{
    std::vector<TranslatedPhrase> phrases;
    phrases.reserve(rows_.size());
    for (const Row& row : rows_)
        phrases.push_back({scripts_[row.script], row.index, row.kind, textOf(row.original), textOf(row.translation)});
    return phrases;
}

GameTranslationsRead readGameTranslations(const ProjectOptions& options)
{
    GameTranslationsRead read;
    read.outcome = withProject(ProjectAccess::Read, options, [&](SqliteConnection& db) {
        read.translations = GameTranslations();
        // Script by script in the order of names, each one's phrases by their key: a
        // CROSS JOIN keeps SQLite to that order, which needs no sort of the whole game's
        // texts.
        SqliteStatement phrases =
            db.prepare("SELECT script.name, phrase.phrase_index, phrase.kind, phrase.original, "
                       "coalesce(phrase.readable, phrase.text) FROM script CROSS JOIN phrase ON phrase.script = "
                       "script.id "
                       "WHERE script.loads AND phrase.original IS NOT NULL AND phrase.state = ?1 "
                       "ORDER BY script.name, phrase.phrase_index");
        phrases.bind(1, stateNumber(PhraseState::Translated));
        while (phrases.step())
            read.translations.add(phrases.text(0), size_t(phrases.integer(1)), kindOfNumber(phrases.integer(2)),
                                  phrases.text(3), phrases.text(4));
    });
    // A read that failed part way may have left phrases behind. They are dropped below, or the
    // scripts' files would add them twice.
    if (read.outcome.done())
        return read;
    // The scripts' files are the truth: what the index would hold, worked out again.
    read.translations = GameTranslations();
    forEachScriptOnDisk(options.folder, [&read](const std::string& name, const IndexedScript& script) {
        for (size_t i = 0; i < script.phrases.size(); ++i) {
            const IndexedPhrase& phrase = script.phrases[i];
            if (phrase.original && phrase.state == PhraseState::Translated)
                read.translations.add(name, i, phrase.kind, *phrase.original, phrase.readable);
        }
    });
    return read;
}

} // namespace velmora
