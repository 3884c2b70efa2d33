#include "exchange/translation_import.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "exchange/exchange_text.h"
#include "exchange/phrase_export.h"
#include "exchange/phrase_fingerprint.h"
#include "exchange/po_file.h"
#include "exchange/spreadsheet_cells.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "load/load_script.h"
#include "project/kept_originals.h"
#include "project/phrase_history.h"
#include "session/phrase_findings.h"
#include "session/script_change.h"
#include "session/original_keeper.h"
#include "session/outdated_marks.h"
#include "session/phrase_states.h"
#include "session/script_original.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/script_jobs.h"
#include "workspace/silent_port.h"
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
    bool current = false; // the entry is about this phrase as the scripts stand
    // The phrase holds its original, or the text it had when the entry was exported:
    // the translation overwrites no work done since.
    bool unchanged = false;
};

// With several records of the phrase at export (msgcat keeps one of each copy it
// joined), the entry is current and the phrase unchanged when any record says so:
// the outcome never depends on the order in which the copies were joined.
EntryFacts factsOf(const HeldPhrases& held, const ExchangeEntry& entry, size_t index, PhraseKind kind)
{
    const std::optional<std::string> source = sourceText(entry.source, kind);
    if (!source)
        return {};
    const bool original = held.original && isOriginalText(held, *source, index);
    const bool phrase = isPhraseText(held, *source, index);
    const bool recordedOriginal =
        !entry.atExport.empty() && std::all_of(entry.atExport.begin(), entry.atExport.end(),
                                               [](const ExportedPhrase& record) { return record.sourceIsOriginal; });
    EntryFacts facts;
    if (!held.original)
        facts.current = phrase;
    else if (recordedOriginal)
        facts.current = original; // an original replaced since makes the entry stale
    else
        facts.current = original || phrase;
    const PhraseState state = held.original ? held.states[index] : PhraseState::Unknown;
    const bool holdsOriginal = state == PhraseState::Untouched || state == PhraseState::Decoded;
    if (!entry.atExport.empty()) {
        const QString now = phraseFingerprint(held.readable[index]);
        facts.unchanged =
            holdsOriginal || std::any_of(entry.atExport.begin(), entry.atExport.end(),
                                         [&](const ExportedPhrase& record) { return record.fingerprint == now; });
    } else {
        // The source is the phrase as it was then: the original's text, so the phrase
        // was untouched or decoded, or a text it may still hold.
        facts.unchanged = phrase || (original && holdsOriginal);
    }
    return facts;
}

// What the history says of a phrase that changed since its entry was exported.
enum class Revision {
    Revised,      // an earlier import of the same entry wrote its text, and nothing changed it since
    ChangedSince, // something else wrote it: the editor, apply, another entry, another program
    Unknown,      // no history to tell: why, for the translator
};

// The phrases' last records in the history, read once per import and script, and only
// for a phrase that changed since the export: an import whose entries all find their
// phrases as exported never waits for the database. A database that could not serve
// is not asked again within the import. The scripts imported at once ask one at a
// time, each by a connection of its own. An entry is the same as an earlier one when
// it has the same context in the same exchange file: another translator's file, or
// standard input, which is no file of the workspace, may hold other work.
class EarlierImports {
public:
    explicit EarlierImports(const WorkspaceFolder& workspace) : options_{.folder = workspace} {}

    // `file` is the exchange file the entry was read from, `text` the phrase's text as
    // the script holds it; `why` receives the reason when the verdict is Unknown.
    Revision of(const QString& file, const std::string& script, size_t index, const QString& context,
                std::string_view text, std::string& why)
    {
        const std::lock_guard lock(mutex_);
        const QFileInfo imported = inWorkspace(file);
        if (!imported.isFile())
            return Revision::ChangedSince;
        if (!failure_.empty()) {
            why = failure_;
            return Revision::Unknown;
        }
        if (script != script_) {
            last_ = lastRecords(script, options_);
            script_ = script;
            if (last_.outcome.historyLost)
                historyLost_ = last_.outcome.historyLost;
            if (!last_.outcome.done()) {
                failure_ = last_.outcome.reason + ", so whether an earlier import of this entry wrote the phrase's "
                                                  "text cannot be told: import the file again once it can be read";
                script_.clear();
                why = failure_;
                return Revision::Unknown;
            }
        }
        const auto found = last_.records.find(index);
        if (found == last_.records.end()) {
            why = std::string(ProjectDatabaseName) +
                  " has no record of how the phrase got its text, so whether an earlier import of this entry "
                  "wrote it cannot be told: export the script again and revise the new file's entry";
            return Revision::Unknown;
        }
        const HistoryRecord& record = found->second;
        const bool same = record.source.kind == ChangeKind::Import && isFile(record.source.file, file, imported) &&
                          QString::fromStdString(record.source.context) == context && record.after == text;
        return same ? Revision::Revised : Revision::ChangedSince;
    }

    // Once the scripts are imported.
    [[nodiscard]] const std::optional<std::string>& historyLost() const { return historyLost_; }

private:
    [[nodiscard]] QFileInfo inWorkspace(const QString& name) const
    {
        return QFileInfo(QString::fromLocal8Bit(options_.folder.path(name.toLocal8Bit().toStdString()).c_str()));
    }

    // The file an import recorded is the one imported now: named alike, or, named
    // otherwise ("./team.po"), the same file.
    [[nodiscard]] bool isFile(const std::string& recorded, const QString& file, const QFileInfo& imported) const
    {
        const QString named = QString::fromStdString(recorded);
        if (named == file)
            return true;
        const QFileInfo then = inWorkspace(named);
        return then.exists() && then.canonicalFilePath() == imported.canonicalFilePath();
    }

    std::mutex mutex_;
    ProjectOptions options_;
    std::string script_; // whose records last_ holds
    LastRecords last_;
    std::string failure_;
    std::optional<std::string> historyLost_;
};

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
    bool revision = false; // of an earlier import of the same entry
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
                taken[e].notes.push_back({taken[e].entry->fileLine,
                                          taken[e].entry->index,
                                          std::string(finding.check->id) + ": " + finding.message,
                                          finding.check,
                                          {}});
        }
    }
}

// The outdated marks of the script after the import: those the file confirmed, and
// those whose phrase took another text, go.
void settleMarks(const std::string& name, const Workspace& ws, const std::set<size_t>& settled,
                 const WorkspaceFolder& workspace, ScriptImport& result)
{
    if (auto error = keepHoldingMarks(name, ws.Entries, settled, workspace)) {
        result.failure = error->message();
        result.fileFailed = true;
    }
}

ScriptImport importScript(const WorkspaceFolder& workspace, const QString& script,
                          const std::vector<const ExchangeEntry*>& fileEntries, const std::vector<std::string>& known,
                          bool rus, const KeptOriginals& originals, OriginalKeeper& keeper,
                          const AcceptedChecks& accepted, EarlierImports& earlier)
{
    ScriptImport result{script, 0, 0, 0, {}, {}, {}, std::nullopt, {}, false};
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
    // The results say what happened: the log and the message boxes are for no one.
    SilentPort port;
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

    KeptOriginal kept = originals.readKept(name);
    std::optional<ScriptOriginal>& original = kept.original;
    const ScriptOriginal* against = heldOriginal(ws, original);
    const HeldPhrases held{ws, against, exportedPhrases(ws, rus), exchangedPhrases(ws, against),
                           phraseStates(ws.Entries, against)};
    // Translations are Windows-1251: a script in font codes takes that form first, and
    // the translations go through the same step as text typed into the dialog.
    Workspace turned = ws;
    (void)SwitchCodePage(turned);

    std::vector<PhraseEdit> edits;
    std::vector<TakenEntry> taken;
    std::set<size_t> settled;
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
            // An entry confirmed as it is (its fuzzy mark taken off) settles an outdated translation.
            if (held.states[index] == PhraseState::Outdated)
                settled.insert(index);
            continue;
        }
        if (!reports.keptOut.empty()) {
            refuse(Refusal::NotInTheFont, windows1251ToUtf8(keptOutText(reports.keptOut)));
            continue;
        }
        bool revision = false;
        if (!facts.unchanged) {
            std::string why;
            const Revision earlierImport =
                earlier.of(entry->file, name, index, phraseContext(entry->script, entry->index),
                           entryText(ws.Entries[index]), why);
            if (earlierImport != Revision::Revised) {
                refuse(Refusal::ChangedSinceExport,
                       "the phrase now: " + shownText(exchangeText(held.readable[index], kind)) +
                           "; the translation: " + shownText(entry->translation) +
                           (why.empty() ? std::string() : "; " + why));
                continue;
            }
            revision = true;
        }
        TakenEntry take{entry, {}, revision};
        if (!reports.replaced.empty())
            take.notes.push_back(
                {entry->fileLine, entry->index, windows1251ToUtf8(replacementText(reports.replaced)), nullptr, {}});
        if (reports.drawnAsOtherLetters)
            take.notes.push_back({entry->fileLine, entry->index, windows1251ToUtf8(DrawnAsOtherLetters), nullptr, {}});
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
    if (committed == 0) {
        settleMarks(name, ws, settled, workspace, result);
        return result;
    }
    addWarnings(taken, refusedEdit, phraseFindings(ws, scriptLetters(ws).phrases, against, name, accepted));
    (void)keeper.keep(name, ws.InputImage);
    const SaveResult saved = SaveScript(ws, port);
    if (saved.outcome != SaveOutcome::Saved) {
        result.failure = saved.reason;
        result.fileFailed = saved.outcome == SaveOutcome::FileFailed;
        return result;
    }
    settleMarks(name, ws, settled, workspace, result);
    // The index's rows are worked out here, from the script as the Save loaded it back,
    // so that the thread that records the import reads and loads nothing again.
    if (saved.reload && saved.reload->complete())
        result.rows = savedScriptRows(workspace, name, ws, std::move(original), kept.indexed);
    for (size_t e = 0; e < taken.size(); ++e) {
        if (refusedEdit[e])
            continue;
        ++(taken[e].revision ? result.revised : result.replaced);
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
                                const AcceptedChecks& accepted, int jobs,
                                const std::function<void(ScriptImport&)>& done)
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
    // Told by the scripts as they are saved, several at once; said in their order.
    std::map<std::string, std::string> notes;
    OriginalKeeper keeper([&notes](const std::string& name, const std::string& line) { notes.emplace(name, line); },
                          workspace);
    EarlierImports earlier(workspace);
    const KeptOriginals originals(workspace);
    std::vector<std::pair<QString, const std::vector<const ExchangeEntry*>*>> scripts;
    for (const QString& script : order)
        scripts.emplace_back(script, &byScript[script]);
    forEachScript(
        scripts, jobs,
        [&](const std::pair<QString, const std::vector<const ExchangeEntry*>*>& script) {
            return importScript(workspace, script.first, *script.second, known, rus, originals, keeper, accepted,
                                earlier);
        },
        [&](const std::pair<QString, const std::vector<const ExchangeEntry*>*>&, ScriptImport imported) {
            if (done)
                done(imported);
            imported.rows.reset();
            report.scripts.push_back(std::move(imported));
        });
    for (const QString& script : order) {
        const auto told = notes.find(script.toLocal8Bit().toStdString());
        if (told != notes.end())
            report.originalNotes.push_back(told->second);
    }
    report.historyLost = earlier.historyLost();
    return report;
}

} // namespace velmora
