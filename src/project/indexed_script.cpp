/*
 * Works out the index's rows for one script, from its bytes or from a workspace already loaded.
 * indexScript loads the bytes and passes the result to indexWorkspace, so both routes share one
 * computation. The two text helpers reduce rows or raw entries to lists of texts that keep their
 * order, so position i stays phrase i.
 */
#include "project/indexed_script.h"

#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"

namespace velmora {

IndexedScript indexScript(std::vector<uint8_t> image, const ScriptOriginal* original)
{
    Workspace ws;
    SilentPort quiet;
    // A load that stops early gives the default value, with loads false and no phrases, even if
    // some entries were read.
    if (!LoadImage(ws, quiet, std::move(image)).complete())
        return {};
    return indexWorkspace(ws, original);
}

IndexedScript indexWorkspace(const Workspace& ws, const ScriptOriginal* original)
{
    IndexedScript indexed;
    indexed.loads = true;
    // These lists run parallel to ws.Entries. The original is dereferenced below only where the
    // state is not Unknown, so a null original relies on phraseStates giving Unknown throughout.
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    const std::vector<bool> translatable = translatablePhrases(ws, original);
    std::vector<std::string> readable = readablePhrases(ws);
    indexed.phrases.reserve(ws.Entries.size());
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        IndexedPhrase phrase{phraseKindOf(ws, i),    states[i],
                             translatable[i],        std::string(entryText(ws.Entries[i])),
                             std::move(readable[i]), std::nullopt};
        // As the grid shows it: the original as RUS turns it.
        if (states[i] != PhraseState::Unknown)
            phrase.original = std::string(entryText(original->decoded[i]));
        indexed.phrases.push_back(std::move(phrase));
    }
    indexed.progress = translationProgress(ws, original);
    return indexed;
}

std::vector<std::string> textsOf(const IndexedScript& script)
{
    std::vector<std::string> texts;
    texts.reserve(script.phrases.size());
    for (const IndexedPhrase& phrase : script.phrases)
        texts.push_back(phrase.text);
    return texts;
}

std::vector<std::string> entryTexts(const std::vector<std::string>& entries)
{
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const std::string& entry : entries)
        texts.emplace_back(entryText(entry));
    return texts;
}

} // namespace velmora
