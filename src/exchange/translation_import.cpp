#include "exchange/translation_import.h"

#include <algorithm>
#include <map>
#include <optional>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "exchange/exchange_text.h"
#include "exchange/phrase_export.h"
#include "exchange/phrase_fingerprint.h"
#include "exchange/spreadsheet_cells.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "load/load_script.h"
#include "session/phrase_findings.h"
#include "session/script_change.h"
#include "session/original_keeper.h"
#include "session/phrase_states.h"
#include "session/script_original.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"
#include "write/save_script.h"

namespace velmora {

namespace {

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

// What the entry's source should be, in exchange form: the phrase's original, or its
// text as export wrote it for a script without one.
QString heldSource(const HeldPhrases& held, size_t index, PhraseKind kind)
{
    return exchangeText(held.original ? readableOriginal(held.ws, *held.original, index) : held.exported[index], kind);
}

// A cell that a spreadsheet changed, which no rule after this one should judge: an
// error value where the translator typed a formula, or the original read as a number
// or a date and saved in the spreadsheet's form, in the source or the translation. A
// cell that is the phrase's text `now` is none: the phrase holds it already.
std::optional<RefusedEntry> spreadsheetChange(const ExchangeEntry& entry, const QString& source, const QString& now)
{
    const std::string hint = "open the file with every column as text";
    auto changed = [&](const QString& cell) { return cell != now && isSpreadsheetFormOf(cell, source); };
    for (const auto& [cell, name] :
         {std::pair{&entry.source, "source"}, std::pair{&entry.translation, "translation"}}) {
        if (isSpreadsheetError(*cell) && *cell != source && *cell != now) {
            return RefusedEntry{entry.fileLine, entry.index, Refusal::SpreadsheetError,
                                std::string("the ") + name + " is " + shownText(cell->trimmed()) +
                                    ": the spreadsheet took the cell for a formula; " + hint,
                                entry.file};
        }
    }
    const bool sourceChanged = changed(entry.source);
    const bool translationChanged = changed(entry.translation);
    if (!sourceChanged && !translationChanged)
        return std::nullopt;
    std::string detail = "the original is " + shownText(source) + ", ";
    if (sourceChanged)
        detail += "the file's source " + shownText(entry.source) + (translationChanged ? " and " : "");
    if (translationChanged)
        detail += std::string(sourceChanged ? "its" : "the") + " translation " + shownText(entry.translation);
    return RefusedEntry{entry.fileLine, entry.index, Refusal::SpreadsheetForm, detail + "; " + hint, entry.file};
}

// Why an entry is stale, for the translator to compare: both sources, and a hint when
// the file's would match once its doubled backslashes were one again.
std::string staleDetail(const HeldPhrases& held, const ExchangeEntry& entry, size_t index, PhraseKind kind)
{
    std::string detail = "the file's source: " + shownText(entry.source) + "; the phrase's " +
                         (held.original ? "original: " : "text: ") + shownText(heldSource(held, index, kind));
    ExchangeEntry halved = entry;
    halved.source = halvedBackslashes(entry.source);
    if (halved.source != entry.source && factsOf(held, halved, index, kind).current)
        detail += "; each backslash of the file is doubled, as translate-toolkit's po2csv and then csv2po leave "
                  "it: import the CSV that po2csv wrote";
    return detail;
}

// The entries in index order, an entry repeated with the same translation once. A
// phrase with entries that differ in their translations has no translation the
// translator chose: each of its entries is refused, naming the lines of all.
std::vector<const ExchangeEntry*> withoutDuplicates(std::vector<const ExchangeEntry*> entries, ScriptImport& result)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExchangeEntry* a, const ExchangeEntry* b) { return a->index < b->index; });
    std::vector<const ExchangeEntry*> single;
    for (auto first = entries.begin(); first != entries.end();) {
        const auto end = std::find_if(first, entries.end(),
                                      [&](const ExchangeEntry* entry) { return entry->index != (*first)->index; });
        const bool agree = std::all_of(
            first, end, [&](const ExchangeEntry* entry) { return entry->translation == (*first)->translation; });
        if ((*first)->index < 0) {
            single.insert(single.end(), first, end); // each refused as no phrase of the script
        } else if (agree) {
            single.push_back(*first);
        } else {
            // Where the entries stand: their lines, or in several files, each file and line.
            std::vector<std::pair<QString, int>> places;
            for (auto entry = first; entry != end; ++entry)
                places.emplace_back((*entry)->file, (*entry)->fileLine);
            std::sort(places.begin(), places.end());
            const bool oneFile = places.front().first == places.back().first;
            std::string where = oneFile ? "lines " : "";
            for (size_t p = 0; p < places.size(); ++p) {
                where += (p > 0 ? ", " : "") + (oneFile ? std::string() : places[p].first.toStdString() + ':') +
                         std::to_string(places[p].second);
            }
            for (auto entry = first; entry != end; ++entry)
                result.refused.push_back(
                    {(*entry)->fileLine, (*entry)->index, Refusal::Duplicate, where + "; keep one", (*entry)->file});
        }
        first = end;
    }
    return single;
}

// An edit the checks take, with the notes that are reported once it is committed.
struct TakenEntry {
    const ExchangeEntry* entry;
    std::vector<EntryNote> notes;
};

// The warnings of the checks that each committed translation fails, after its other
// notes: import takes a translation the checks warn of, as the dialog's OK does. What
// the game would draw otherwise the typed-text step has noted, or kept out.
void addWarnings(std::vector<TakenEntry>& taken, const std::vector<bool>& refusedEdit,
                 const std::vector<std::vector<CheckFinding>>& findings)
{
    for (size_t e = 0; e < taken.size(); ++e) {
        if (refusedEdit[e])
            continue;
        for (const CheckFinding& finding : findings[size_t(taken[e].entry->index)]) {
            if (finding.check->severity == CheckSeverity::Warning && !finding.accepted)
                taken[e].notes.push_back({taken[e].entry->fileLine, taken[e].entry->index,
                                          std::string(finding.check->id) + ": " + finding.message, finding.check});
        }
    }
}

ScriptImport importScript(const WorkspaceFolder& workspace, const QString& script,
                          const std::vector<const ExchangeEntry*>& fileEntries, const std::vector<std::string>& known,
                          bool rus, OriginalKeeper& keeper, const AcceptedChecks& accepted)
{
    ScriptImport result{script, 0, 0, {}, {}, {}, {}, false};
    const std::string name = script.toLocal8Bit().toStdString();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        // Only the names of the file list: a name that leads out of old/ is no script of it.
        for (const ExchangeEntry* entry : fileEntries)
            result.refused.push_back(
                {entry->fileLine, entry->index, Refusal::UnknownPhrase, "no such script in old/", entry->file});
        return result;
    }

    Workspace ws;
    ws.Folder = workspace;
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

    const std::optional<ScriptOriginal> original = readOriginal(name, workspace);
    const ScriptOriginal* against = heldOriginal(ws, original);
    const HeldPhrases held{ws, against, exportedPhrases(ws, rus), exchangedPhrases(ws, against),
                           phraseStates(ws.Entries, against)};
    // Translations are Windows-1251: a script in font codes takes that form first, and
    // the translations go through the same step as text typed into the dialog.
    Workspace turned = ws;
    (void)SwitchCodePage(turned);

    std::vector<PhraseEdit> edits;
    std::vector<TakenEntry> taken;
    for (const ExchangeEntry* entry : withoutDuplicates(fileEntries, result)) {
        auto refuse = [&](Refusal reason, std::string detail) {
            result.refused.push_back({entry->fileLine, entry->index, reason, std::move(detail), entry->file});
        };
        if (entry->index < 0 || size_t(entry->index) >= ws.Entries.size()) {
            refuse(Refusal::UnknownPhrase, "the script has " + std::to_string(ws.Entries.size()) + " phrases");
            continue;
        }
        if (isMergeConflict(entry->translation)) {
            refuse(Refusal::MergeConflict, {});
            continue;
        }
        const size_t index = size_t(entry->index);
        const PhraseKind kind = phraseKindOf(ws, index);
        // A cell of words cannot be a spreadsheet's value: most entries go on at once.
        const bool mayBeChanged = mayBeSpreadsheetValue(entry->source) || mayBeSpreadsheetValue(entry->translation);
        if (std::optional<RefusedEntry> changedCell =
                mayBeChanged
                    ? spreadsheetChange(*entry, heldSource(held, index, kind), exchangeText(held.readable[index], kind))
                    : std::nullopt) {
            result.refused.push_back(std::move(*changedCell));
            continue;
        }
        const EntryFacts facts = factsOf(held, *entry, index, kind);

        ReadTranslation read = readTranslation(entry->translation);
        std::optional<PhraseEdit> prepared;
        NewText reports;
        if (!read.refusal) {
            reports = prepareLines(read.lines, entryText(turned.Entries[index]));
            prepared = PhraseEdit{index, std::move(read.lines)};
        }
        const bool applied =
            prepared && exchangedText(joinPhraseLines(prepared->lines), isBodyPhrase(kind)) == held.readable[index];
        // Without an original, a phrase that holds its translation already is all that
        // can be told of an entry whose source it no longer is.
        if (!facts.current && !(applied && !against)) {
            refuse(Refusal::Stale, staleDetail(held, *entry, index, kind));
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
        TakenEntry take{entry, {}};
        if (!reports.replaced.empty())
            take.notes.push_back({entry->fileLine, entry->index, windows1251ToUtf8(replacementText(reports.replaced))});
        if (reports.drawnAsOtherLetters)
            take.notes.push_back({entry->fileLine, entry->index, windows1251ToUtf8(DrawnAsOtherLetters)});
        edits.push_back(std::move(*prepared));
        taken.push_back(std::move(take));
    }

    std::vector<bool> refusedEdit(edits.size());
    const ChangeRequest request{std::move(edits), ChangeKind::Import, ChangePolicy::EachOnItsOwn, true};
    ChangeOutcome changed = changeScript(ws, request);
    for (CommitRefusal& refusal : changed.refusals) {
        const ExchangeEntry& entry = *taken[refusal.edit].entry;
        result.refused.push_back(
            {entry.fileLine, entry.index, Refusal::NotTaken, std::move(refusal.reason), entry.file});
        refusedEdit[refusal.edit] = true;
    }
    const int committed = int(std::count(refusedEdit.begin(), refusedEdit.end(), false));
    if (committed == 0)
        return result;
    addWarnings(taken, refusedEdit, phraseFindings(ws, scriptLetters(ws).phrases, against, name, accepted));
    (void)keeper.keep(name, ws.InputImage);
    const SaveResult saved = SaveScript(ws, port);
    if (saved.outcome != SaveOutcome::Saved) {
        result.failure = saved.reason;
        result.fileFailed = saved.outcome == SaveOutcome::FileFailed;
        return result;
    }
    result.replaced = committed;
    for (size_t e = 0; e < taken.size(); ++e) {
        if (refusedEdit[e])
            continue;
        for (EntryNote& note : taken[e].notes) {
            note.file = taken[e].entry->file;
            result.notes.push_back(std::move(note));
        }
    }
    std::map<size_t, const ExchangeEntry*> entries;
    for (const TakenEntry& take : taken)
        entries[size_t(take.entry->index)] = take.entry;
    for (PhraseChange& change : changed.changes) {
        const ExchangeEntry* entry = change.kind == ChangeKind::Import ? entries[change.index] : nullptr;
        result.changes.push_back({std::move(change), entry ? entry->fileLine : 0, entry ? entry->file : QString()});
    }
    return result;
}

} // namespace

bool ImportReport::allApplied() const
{
    return std::all_of(scripts.begin(), scripts.end(), [](const ScriptImport& s) { return s.applied(); });
}

ImportReport importTranslations(const std::vector<ExchangeEntry>& entries, bool rus, const WorkspaceFolder& workspace,
                                const AcceptedChecks& accepted)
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
            report.fuzzyEntries.push_back({entry.script, entry.index, entry.fileLine, entry.file});
            continue;
        }
        auto& group = byScript[entry.script];
        if (group.empty())
            order.push_back(entry.script);
        group.push_back(&entry);
    }
    const std::vector<std::string> known = listScripts(workspace.path(OldFolder));
    OriginalKeeper keeper([&report](const std::string& line) { report.originalNotes.push_back(line); }, workspace);
    for (const QString& script : order)
        report.scripts.push_back(importScript(workspace, script, byScript[script], known, rus, keeper, accepted));
    return report;
}

} // namespace velmora
