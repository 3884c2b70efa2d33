/*
 * Gathers the game's memory from the project's index and, when asked, from the translation
 * memories beside it. loadGameMemory does the steps in order, and addMemories turns each pair from
 * its exchange form into phrase text before adding it.
 */
#include "exchange/game_memory_load.h"

#include <optional>
#include <string>

#include "edit/phrase_commit.h"
#include "exchange/exchange_text.h"

namespace velmora {

namespace {

// A text of a memory in exchange form (exchange_text.h) as a phrase's readable letters.
std::optional<std::string> phraseText(const QString& exchangeForm)
{
    ExchangeLines read = readExchangeText(exchangeForm);
    // The lines lack the foreign character, so the whole text is given up rather than stored
    // altered.
    if (read.foreign)
        return std::nullopt;
    return joinPhraseLines(read.lines);
}

} // namespace

size_t addMemories(GameMemory& memory, const TranslationMemory& memories)
{
    size_t leftOut = 0;
    for (const MemoryPair& pair : memories.pairs) {
        const std::optional<std::string> original = phraseText(pair.source);
        const std::optional<std::string> translation = phraseText(pair.target);
        // One side that cannot be held drops the whole pair, which counts once even if both sides
        // fail.
        if (!original || !translation) {
            ++leftOut;
            continue;
        }
        memory.addPair(pair.file.toStdString(), *original, *translation);
    }
    return leftOut;
}

LoadedMemory loadGameMemory(const ProjectOptions& options, bool memories)
{
    LoadedMemory loaded;
    // Must come before the read, which would otherwise see the index as it stood before the
    // scripts last changed.
    loaded.refresh = refreshWholeIndex(options);
    GameMemoryRead read = readGameMemory(options);
    loaded.memory = std::move(read.memory);
    loaded.read = std::move(read.outcome);
    if (memories) {
        const TranslationMemory tm = readMemories(options.folder);
        loaded.memoryProblems = tm.problems;
        loaded.pairsLeftOut = addMemories(loaded.memory, tm);
    }
    return loaded;
}

} // namespace velmora
