/*
 * Answers questions about translations across the whole game: similar phrases, the uses of a text,
 * and which waiting phrases could be filled. Two indexes share the work. One holds the scripts and
 * memory files that were read, and the other holds the open script as it stands in the editor.
 * While a script is open its copy in the first index is hidden, so queries about game phrases join
 * both indexes without meeting it twice. The memory is filled from the project database or, when
 * that read fails, from the script files.
 */
#include "project/game_memory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "format/game_bytes.h"
#include "project/index_rows.h"
#include "project/project_connection.h"

namespace velmora {

namespace {

// The words of the suggestion's original where it differs from the question's.
std::vector<WordSpan> markedWords(std::string_view asked, std::string_view original)
{
    // The folded words are what is compared; the spans, at the same positions, say where each word
    // lies in the text.
    const TextWords from = textWords(asked);
    const TextWords to = textWords(original);
    // Equal words get equal numbers, so the comparison works on integers: "go to town" and "go to
    // sea" become 0 1 2 and 0 1 3. The keys are views into the two folded lists, which must live
    // as long as this map.
    std::unordered_map<std::string_view, uint32_t> numbers;
    const auto numbered = [&](const std::vector<std::string>& words) {
        std::vector<uint32_t> ids;
        for (const std::string& word : words)
            ids.push_back(numbers.try_emplace(word, uint32_t(numbers.size())).first->second);
        return ids;
    };
    const std::vector<uint32_t> fromIds = numbered(from.folded);
    const std::vector<bool> differing = differingWords(fromIds, numbered(to.folded));
    std::vector<WordSpan> marked;
    // The flags follow the words of the suggestion's original, so they index its spans and not the
    // question's.
    for (size_t i = 0; i < differing.size(); ++i) {
        if (differing[i])
            marked.push_back(to.spans[i]);
    }
    return marked;
}

// The uses of each text, the most used first and then by text; each text's places in
// list order.
std::vector<TextUse> sortedUses(std::map<std::string_view, std::vector<PhrasePlace>> byText)
{
    std::vector<TextUse> uses;
    for (auto& [text, places] : byText) {
        std::sort(places.begin(), places.end());
        uses.push_back({std::string(text), std::move(places)});
    }
    // The map already delivers the texts in order, and a stable sort keeps that order among equal
    // counts: a, b, c used 1, 3 and 3 times come out as b, c, a.
    std::stable_sort(uses.begin(), uses.end(),
                     [](const TextUse& a, const TextUse& b) { return a.places.size() > b.places.size(); });
    return uses;
}

} // namespace

// Originals and translations of game phrases both pass through here before they are indexed, while
// pairs from memory files are stored as given.
std::string memoryText(std::string_view readable, PhraseKind kind)
{
    return withReadableYa(readable, isBodyPhrase(kind));
}

// Must come before addTranslated and addWaiting, which both add to the script chosen here.
void GameMemory::beginScript(const std::string& name)
{
    current_ = base_.source(name, false);
}

void GameMemory::addTranslated(size_t index, PhraseKind kind, std::string_view original, std::string_view translation)
{
    base_.addPhrase(*current_, uint32_t(index), kind, memoryText(original, kind), memoryText(translation, kind));
}

void GameMemory::addWaiting(PhraseKind kind, std::string_view original)
{
    base_.addWaiting(*current_, kind, memoryText(original, kind));
}

namespace {

// A phrase without an original is skipped, but i still counts it, so the stored index is the
// phrase's position in the script. Translated phrases become searchable, untouched and decoded
// ones are noted as waiting, and any other state goes into neither group.
void addIndexed(MemoryIndex& index, uint32_t source, const IndexedScript& script)
{
    for (size_t i = 0; i < script.phrases.size(); ++i) {
        const IndexedPhrase& phrase = script.phrases[i];
        if (!phrase.original)
            continue;
        if (phrase.state == PhraseState::Translated) {
            index.addPhrase(source, uint32_t(i), phrase.kind, memoryText(*phrase.original, phrase.kind),
                            memoryText(phrase.readable, phrase.kind));
        } else if (phrase.state == PhraseState::Untouched || phrase.state == PhraseState::Decoded) {
            index.addWaiting(source, phrase.kind, memoryText(*phrase.original, phrase.kind));
        }
    }
}

} // namespace

// When the added script is the open one, hidden_ is looked up again afterwards. The script may
// have been absent from base_ when it was opened, and its copy there would otherwise show beside
// the open one.
void GameMemory::addScript(const std::string& name, const IndexedScript& script)
{
    addIndexed(base_, base_.source(name, false), script);
    // Added again, the open script still shows as it stands.
    if (name == openName_)
        hidden_ = base_.findSource(name, false);
}

void GameMemory::addPair(const std::string& file, std::string_view original, std::string_view translation)
{
    // Numbers are counted per source, so files read in turns each keep their own sequence. A pair
    // has no phrase kind, which keeps it out of the queries about game phrases.
    const uint32_t source = base_.source(file, true);
    // A pair's number in its file, in the order read: the order of its suggestions.
    base_.addPhrase(source, pairsRead_[source]++, std::nullopt, std::string(original), std::string(translation));
}

// The open script is indexed afresh on each call, so nothing of the one shown before remains. An
// empty name means no open script: the open index stays empty and nothing in base_ is hidden.
void GameMemory::showOpenScript(const std::string& name, const IndexedScript& script)
{
    open_ = MemoryIndex();
    openName_ = name;
    hidden_.reset();
    if (name.empty())
        return;
    hidden_ = base_.findSource(name, false);
    addIndexed(open_, open_.source(name, false), script);
}

std::vector<Suggestion> GameMemory::suggest(std::string_view original, const std::optional<PhrasePlace>& asked,
                                            size_t limit) const
{
    // Each index numbers its sources itself, so the asked place has to be translated for each one.
    // There is no result when no place was given or the index does not hold that script.
    const auto self = [&](const MemoryIndex& index) -> std::optional<std::pair<uint32_t, uint32_t>> {
        if (!asked)
            return std::nullopt;
        const std::optional<uint32_t> source = index.findSource(asked->script, false);
        if (!source)
            return std::nullopt;
        return std::make_pair(*source, uint32_t(asked->index));
    };
    struct Found {
        const MemoryIndex* index;
        MemoryMatch match;
    };
    // The open script's phrases first: of equal ones they come first, and the rest of
    // the game need only be searched for what ranks above the last of them.
    std::vector<Found> found;
    const std::vector<MemoryMatch> open = open_.closest(original, {.self = self(open_), .limit = limit});
    for (const MemoryMatch& match : open)
        found.push_back({&open_, match});
    // Leaving out hidden_ keeps the stored copy of the open script from competing with its current
    // phrases.
    MemoryIndex::Question rest{.hidden = hidden_, .self = self(base_), .limit = limit};
    if (open.size() == limit)
        rest.floor = open.back().rank;
    for (const MemoryMatch& match : base_.closest(original, rest))
        found.push_back({&base_, match});
    // The open script's matches were pushed first, so a stable sort leaves them ahead of equally
    // ranked ones from the rest of the game.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.match.rank.above(b.match.rank); });
    if (found.size() > limit)
        found.resize(limit);

    std::vector<Suggestion> suggestions;
    for (const Found& each : found) {
        const MemoryPhrase& phrase = each.index->phrase(each.match.phrase);
        const MemorySource& source = each.index->sourceAt(phrase.source);
        Suggestion suggestion;
        // The small addition makes up for rounding: 0.29 * 100 is slightly below 29 in floating
        // point and would otherwise be floored to 28. A pair from a memory file scores one point
        // less, so a full match there shows 99.
        suggestion.score = int(std::floor(each.match.similarity * 100 + 1e-9)) - (source.memoryFile ? 1 : 0);
        suggestion.exact = each.match.rank.exact;
        suggestion.source = source.name;
        // A pair's number only orders it within its file and is no place in a script, so it is not
        // handed out.
        if (!source.memoryFile)
            suggestion.index = phrase.index;
        suggestion.original = phrase.original;
        suggestion.translation = phrase.translation;
        // An exact match has no differing words to mark.
        if (!each.match.rank.exact)
            suggestion.marked = markedWords(original, phrase.original);
        suggestions.push_back(std::move(suggestion));
    }
    return suggestions;
}

// Visits the game's phrases among the given ids, each list holding ids of its own index. Ids from
// base_ are filtered, while those from open_ need no test because that index holds nothing but the
// open script.
template <class Each>
void GameMemory::forEachGamePhrase(const std::vector<uint32_t>& base, const std::vector<uint32_t>& open,
                                   Each each) const
{
    for (const uint32_t id : base) {
        const MemoryPhrase& phrase = base_.phrase(id);
        // hidden_ may be empty, and then it differs from every source number, so nothing is left
        // out on its account.
        if (phrase.source != hidden_ && phrase.kind && !base_.sourceAt(phrase.source).memoryFile)
            each(base_.sourceAt(phrase.source).name, phrase);
    }
    for (const uint32_t id : open)
        each(openName_, open_.phrase(id));
}

std::vector<TextUse> GameMemory::uses(const std::vector<uint32_t>& base, const std::vector<uint32_t>& open,
                                      PhraseKind kind, bool byTranslation) const
{
    // The keys are views into phrases held by the indexes; sortedUses copies them into strings
    // before they leave this object.
    std::map<std::string_view, std::vector<PhrasePlace>> byText;
    forEachGamePhrase(base, open, [&](const std::string& script, const MemoryPhrase& phrase) {
        // The same text in a menu item and in a dialogue phrase is counted apart, as only the
        // asked kind is taken.
        if (phrase.kind == kind)
            byText[byTranslation ? phrase.translation : phrase.original].push_back({script, phrase.index});
    });
    return sortedUses(std::move(byText));
}

// Looks up by original and groups by translation: an original translated one way in five places
// and another way in two gives two uses, the first with five places.
std::vector<TextUse> GameMemory::translationsOf(PhraseKind kind, std::string_view original) const
{
    return uses(base_.withOriginal(original), open_.withOriginal(original), kind, true);
}

// The mirror of translationsOf: phrases that share a translation, grouped by their originals.
std::vector<TextUse> GameMemory::originalsOf(PhraseKind kind, std::string_view translation) const
{
    return uses(base_.withTranslation(translation), open_.withTranslation(translation), kind, false);
}

std::vector<TranslatedPhrase> GameMemory::translatedPhrases() const
{
    std::vector<TranslatedPhrase> phrases;
    const auto add = [&](const MemoryIndex& index, bool open) {
        for (uint32_t id = 0; id < index.phraseCount(); ++id) {
            const MemoryPhrase& phrase = index.phrase(id);
            const MemorySource& source = index.sourceAt(phrase.source);
            // A scan over all ids also meets phrases that are no longer live, so they are tested
            // here. hidden_ is a source number of base_ and says nothing about open_, whose own
            // numbers could coincide with it; hence the open flag.
            if (phrase.live && phrase.kind && !source.memoryFile && (open || phrase.source != hidden_))
                phrases.push_back({source.name, phrase.index, *phrase.kind, phrase.original, phrase.translation});
        }
    };
    add(base_, false);
    add(open_, true);
    // The open script's phrases were added last, and sorting by script and index moves them to
    // their place in the list.
    std::sort(phrases.begin(), phrases.end(), [](const TranslatedPhrase& a, const TranslatedPhrase& b) {
        return a.script != b.script ? a.script < b.script : a.index < b.index;
    });
    return phrases;
}

std::vector<TranslatedPhrase> GameMemory::openScriptPhrases() const
{
    std::vector<TranslatedPhrase> phrases;
    for (uint32_t id = 0; id < open_.phraseCount(); ++id) {
        // Every phrase in open_ came through addIndexed, which passes a kind, so the kind can be
        // read without a test.
        const MemoryPhrase& phrase = open_.phrase(id);
        phrases.push_back({openName_, phrase.index, *phrase.kind, phrase.original, phrase.translation});
    }
    return phrases;
}

// Returns 0, 1 or 2, where 2 means at least two different translations. Phrases translated A, A, B
// leave the count at 1 after the second and raise it to 2 at the third, after which neither branch
// changes it.
size_t GameMemory::translationCount(uint64_t key) const
{
    // Two are as many as a fill needs to know of.
    std::string_view first;
    size_t count = 0;
    const auto each = [&](const std::string&, const MemoryPhrase& phrase) {
        if (count == 0) {
            first = phrase.translation;
            count = 1;
        } else if (count == 1 && phrase.translation != first) {
            count = 2;
        }
    };
    forEachGamePhrase(base_.withFillKey(key), open_.withFillKey(key), each);
    return count;
}

size_t GameMemory::fillableElsewhere() const
{
    // Remembers the answer for each key, so that a key waiting in many scripts is looked up once.
    std::unordered_map<uint64_t, bool> fillable;
    size_t count = 0;
    for (uint32_t source = 0; source < base_.sourceCount(); ++source) {
        if (source == hidden_)
            continue;
        for (const uint64_t key : base_.sourceAt(source).waiting) {
            const auto [known, added] = fillable.try_emplace(key, false);
            // Exactly one translation is required, as two different ones leave the choice open.
            // The sum counts waiting entries rather than distinct keys: K, K, M with one
            // translation for K and two for M gives 2.
            if (added)
                known->second = translationCount(key) == 1;
            count += known->second;
        }
    }
    return count;
}

// A looser test than fillableElsewhere: a key with two differing translations is enough here. The
// open script is judged by what waits in it now, not by its stored copy, and an unknown script
// yields false.
bool GameMemory::mayFill(const std::string& script) const
{
    const bool open = script == openName_;
    const std::optional<uint32_t> source = open ? open_.findSource(script, false) : base_.findSource(script, false);
    if (!source)
        return false;
    const std::vector<uint64_t>& waiting = (open ? open_ : base_).sourceAt(*source).waiting;
    return std::any_of(waiting.begin(), waiting.end(), [&](uint64_t key) { return translationCount(key) > 0; });
}

// Adds the sizes of both indexes, with the pairs of memory files and the hidden copy of the open
// script included.
size_t GameMemory::phraseCount() const
{
    return base_.phraseCount() + open_.phraseCount();
}

GameMemoryRead readGameMemory(const ProjectOptions& options)
{
    GameMemoryRead read;
    read.outcome = withProject(ProjectAccess::Read, options, [&](SqliteConnection& db) {
        read.memory = GameMemory();
        std::vector<std::pair<int64_t, std::string>> scripts;
        // The list of scripts is read to its end before any phrases are queried, and the name
        // order decides the order in which sources are added.
        SqliteStatement listed = db.prepare("SELECT id, name FROM script WHERE loads ORDER BY name");
        while (listed.step())
            scripts.emplace_back(listed.integer(0), listed.text(1));
        // These are the states that addIndexed keeps, so both ways of filling the memory take the
        // same phrases. The numbers come from stateNumber, which keeps the query in step with the
        // stored values.
        const std::string states = std::to_string(stateNumber(PhraseState::Untouched)) + ", " +
                                   std::to_string(stateNumber(PhraseState::Decoded)) + ", " +
                                   std::to_string(stateNumber(PhraseState::Translated));
        SqliteStatement phrases = db.prepare("SELECT phrase_index, kind, state, text, readable, original FROM phrase "
                                             "WHERE script = ?1 AND original IS NOT NULL AND state IN (" +
                                             states + ")");
        // One prepared statement serves all scripts. It is reset after each, since SQLite refuses
        // to bind a new id to a statement that is still being stepped.
        for (const auto& [id, name] : scripts) {
            read.memory.beginScript(name);
            phrases.bind(1, id);
            while (phrases.step()) {
                const PhraseKind kind = kindOfNumber(phrases.integer(1));
                // Column 4 is the readable text; where it is null, column 3, the plain text, is
                // used. The views last only until the next step, and memoryText makes strings of
                // its own from them.
                if (stateOfNumber(phrases.integer(2)) == PhraseState::Translated)
                    read.memory.addTranslated(size_t(phrases.integer(0)), kind, phrases.view(5),
                                              phrases.view(phrases.isNull(4) ? 3 : 4));
                else
                    read.memory.addWaiting(kind, phrases.view(5));
            }
            phrases.reset();
        }
    });
    // A failed read may have filled part of the memory, which is why it is replaced by an empty
    // one before the files are read.
    if (read.outcome.done())
        return read;
    // The scripts' files are the truth: what the index would hold, worked out again.
    read.memory = GameMemory();
    forEachScriptOnDisk(options.folder, [&read](const std::string& name, const IndexedScript& script) {
        read.memory.addScript(name, script);
    });
    // The outcome still tells of the failed database read, although the memory has been filled
    // from the files.
    return read;
}

} // namespace velmora
