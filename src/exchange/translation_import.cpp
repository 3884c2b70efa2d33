#include "exchange/translation_import.h"

#include <algorithm>
#include <map>
#include <optional>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "exchange/exchange_text.h"
#include "exchange/phrase_export.h"
#include "exchange/phrase_fingerprint.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "load/load_script.h"
#include "project/indexed_script.h"
#include "session/commit_rule.h"
#include "session/original_keeper.h"
#include "session/phrase_states.h"
#include "session/script_original.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace velmora {

namespace {

std::string messagesOf(const RecordingPort& port, std::string_view fallback)
{
    std::string text;
    for (const std::string& message : port.messages)
        text += (text.empty() ? "" : "; ") + message;
    return text.empty() ? std::string(fallback) : text;
}

// What the entries of one script are held against: the phrases as loaded, in the
// form the export wrote them and in readable letters, and the original.
struct HeldPhrases {
    const Workspace& ws;
    const ScriptOriginal* original;
    std::vector<std::string> exported; // as export wrote them without an original
    std::vector<std::string> readable;
    std::vector<PhraseState> states;
};

// The source is the original's text in one of its forms: the game's bytes, decoded,
// or as Save left it decoded.
bool isOriginalText(const HeldPhrases& held, std::string_view source, size_t index)
{
    const ScriptOriginal& original = *held.original;
    return source == entryText(original.entries[index]) || source == entryText(original.decoded[index]) ||
           source == entryText(original.saved[index]) || source == readableOriginal(held.ws, original, index);
}

// The source is the phrase's text as it is now. Without an original, only in the form
// the export wrote it, with `rus` or without, as import always took it.
bool isPhraseText(const HeldPhrases& held, std::string_view source, size_t index)
{
    if (source == held.exported[index])
        return true;
    return held.original && (source == held.readable[index] || source == entryText(held.ws.Entries[index]));
}

struct EntryFacts {
    bool current = false;   // the entry is about this phrase as the scripts stand
    bool unchanged = false; // the phrase is as it was at export
};

EntryFacts factsOf(const HeldPhrases& held, const ExchangeEntry& entry, size_t index, PhraseKind kind)
{
    const std::optional<std::string> source = sourceText(entry.source, kind);
    if (!source)
        return {};
    const bool original = held.original && isOriginalText(held, *source, index);
    const bool phrase = isPhraseText(held, *source, index);
    EntryFacts facts;
    if (!held.original)
        facts.current = phrase;
    else if (entry.atExport && entry.atExport->sourceIsOriginal)
        facts.current = original; // an original replaced since makes the entry stale
    else
        facts.current = original || phrase;
    if (entry.atExport) {
        facts.unchanged = entry.atExport->fingerprint == phraseFingerprint(held.readable[index]);
    } else {
        // The source is the phrase as it was then: the original's text, so the phrase
        // was untouched or decoded, or a text it may still hold.
        const PhraseState state = held.original ? held.states[index] : PhraseState::Unknown;
        facts.unchanged = phrase || (original && (state == PhraseState::Untouched || state == PhraseState::Decoded));
    }
    return facts;
}

// A text as the report shows it: in exchange form, a line break as \n.
std::string shownText(const QString& exchangeForm)
{
    QString shown = exchangeForm;
    shown.replace(QChar('\n'), QStringLiteral("\\n"));
    return '"' + shown.toStdString() + '"';
}

std::vector<ImportedChange> savedChanges(const Workspace& loaded, const Workspace& saved,
                                         const std::vector<const ExchangeEntry*>& entries)
{
    std::map<size_t, int> lines;
    for (const ExchangeEntry* entry : entries)
        lines[size_t(entry->index)] = entry->fileLine;
    std::vector<ImportedChange> changes;
    for (RecordedChange& change : phraseDifferences(entryTexts(loaded.Entries), entryTexts(saved.Entries))) {
        const auto line = lines.find(change.index);
        changes.push_back({std::move(change), line == lines.end() ? 0 : line->second});
    }
    return changes;
}

ScriptImport importScript(const QString& script, std::vector<const ExchangeEntry*> entries,
                          const std::vector<std::string>& known, bool rus, OriginalKeeper& keeper)
{
    ScriptImport result{script, 0, 0, {}, {}, {}, {}, false};
    const std::string name = script.toLocal8Bit().toStdString();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        // Only the names of the file list: a name that leads out of old/ is no script of it.
        for (const ExchangeEntry* entry : entries)
            result.refused.push_back({entry->fileLine, entry->index, Refusal::UnknownPhrase, "no such script in old/"});
        return result;
    }

    Workspace ws;
    RecordingPort port;
    const LoadResult load = loadScriptAt(ws, port, std::string(OldFolder) + name);
    if (load.outcome == LoadOutcome::Unreadable) {
        result.failure = load.problem();
        result.fileFailed = true;
        return result;
    }
    if (!load.complete()) {
        result.failure = "the script has an error, so Save would not write it";
        return result;
    }

    const std::optional<ScriptOriginal> original = readOriginal(name);
    const ScriptOriginal* against = heldOriginal(ws, original);
    const HeldPhrases held{ws, against, exportedPhrases(ws, rus), exchangedPhrases(ws, against),
                           phraseStates(ws.Entries, against)};
    // Translations are Windows-1251: a script in font codes takes that form first, and
    // the translations go through the same step as text typed into the dialog.
    Workspace turned = ws;
    (void)SwitchCodePage(turned);

    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExchangeEntry* a, const ExchangeEntry* b) { return a->index < b->index; });
    std::vector<PhraseEdit> edits;
    std::vector<const ExchangeEntry*> editEntries;
    int lastIndex = -1;
    for (const ExchangeEntry* entry : entries) {
        auto refuse = [&](Refusal reason, std::string detail) {
            result.refused.push_back({entry->fileLine, entry->index, reason, std::move(detail)});
        };
        if (entry->index < 0 || size_t(entry->index) >= ws.Entries.size()) {
            refuse(Refusal::UnknownPhrase, "the script has " + std::to_string(ws.Entries.size()) + " phrases");
            continue;
        }
        const size_t index = size_t(entry->index);
        if (entry->index == lastIndex) {
            refuse(Refusal::Duplicate, {});
            continue;
        }
        lastIndex = entry->index;
        const PhraseKind kind = phraseKindOf(ws, index);
        const EntryFacts facts = factsOf(held, *entry, index, kind);

        ReadTranslation read = readTranslation(entry->translation);
        std::optional<PreparedEdit> prepared;
        if (!read.refusal)
            prepared = prepareEdit(turned, PhraseEdit{index, std::move(read.lines)});
        const bool applied = prepared && exchangedText(joinPhraseLines(prepared->edit.lines), isBodyPhrase(kind)) ==
                                             held.readable[index];
        // Without an original, a phrase that holds its translation already is all that
        // can be told of an entry whose source it no longer is.
        if (!facts.current && !(applied && !against)) {
            refuse(Refusal::Stale, {});
            continue;
        }
        if (read.refusal) {
            refuse(*read.refusal, std::move(read.detail));
            continue;
        }
        if (applied) {
            ++result.alreadyApplied;
            continue;
        }
        const NewText& reports = prepared->reports;
        if (!reports.keptOut.empty()) {
            refuse(Refusal::NotInTheFont, windows1251ToUtf8(keptOutText(reports.keptOut)));
            continue;
        }
        if (!facts.unchanged) {
            refuse(Refusal::ChangedSinceExport,
                   "the phrase now: " + shownText(exchangeText(held.readable[index], kind)) +
                       "; the translation: " + shownText(entry->translation));
            continue;
        }
        if (!reports.replaced.empty())
            result.notes.push_back(
                {entry->fileLine, entry->index, windows1251ToUtf8(replacementText(reports.replaced))});
        if (reports.drawnAsOtherLetters)
            result.notes.push_back({entry->fileLine, entry->index, windows1251ToUtf8(DrawnAsOtherLetters)});
        edits.push_back(std::move(prepared->edit));
        editEntries.push_back(entry);
    }
    if (result.keptAsItWas() || edits.empty())
        return result;
    for (CommitRefusal& refusal : commitEdits(turned, edits)) {
        const ExchangeEntry& entry = *editEntries[refusal.edit];
        result.refused.push_back({entry.fileLine, entry.index, Refusal::NotTaken, std::move(refusal.reason)});
    }
    if (result.keptAsItWas())
        return result;
    (void)keeper.keep(name, ws.InputImage);
    const SaveOutcome outcome = SaveScript(turned, port);
    if (outcome != SaveOutcome::Saved) {
        result.failure = messagesOf(port, "Save did not write the script");
        result.fileFailed = outcome == SaveOutcome::FileFailed;
        return result;
    }
    result.replaced = int(edits.size());
    result.changes = savedChanges(ws, turned, editEntries);
    return result;
}

} // namespace

bool ScriptImport::keptAsItWas() const
{
    return !failure.empty() || std::any_of(refused.begin(), refused.end(),
                                           [](const RefusedEntry& r) { return keepsScriptAsItWas(r.reason); });
}

bool ImportReport::allApplied() const
{
    return std::all_of(scripts.begin(), scripts.end(), [](const ScriptImport& s) { return s.applied(); });
}

ImportReport importTranslations(const std::vector<ExchangeEntry>& entries, bool rus)
{
    ImportReport report;
    std::vector<QString> order;
    std::map<QString, std::vector<const ExchangeEntry*>> byScript;
    for (const ExchangeEntry& entry : entries) {
        if (entry.translation.isEmpty()) {
            ++report.untranslated;
            continue;
        }
        if (entry.fuzzy) {
            ++report.fuzzy;
            report.fuzzyEntries.push_back({entry.script, entry.index, entry.fileLine});
            continue;
        }
        auto& group = byScript[entry.script];
        if (group.empty())
            order.push_back(entry.script);
        group.push_back(&entry);
    }
    const std::vector<std::string> known = listScripts(std::string(OldFolder));
    OriginalKeeper keeper([&report](const std::string& line) { report.originalNotes.push_back(line); });
    for (const QString& script : order)
        report.scripts.push_back(importScript(script, byScript[script], known, rus, keeper));
    return report;
}

} // namespace velmora
