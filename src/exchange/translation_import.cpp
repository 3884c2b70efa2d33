#include "exchange/translation_import.h"

#include <algorithm>
#include <map>
#include <optional>

#include "edit/code_page_switch.h"
#include "exchange/phrase_export.h"
#include "format/windows1251.h"
#include "load/load_script.h"
#include "session/commit_rule.h"
#include "session/original_keeper.h"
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

ScriptImport importScript(const QString& script, std::vector<const ExchangeEntry*> entries,
                          const std::vector<std::string>& known, bool rus, OriginalKeeper& keeper)
{
    ScriptImport result{script, 0, {}, {}, {}, false};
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

    const std::vector<std::string> exported = exportedPhrases(ws, rus);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExchangeEntry* a, const ExchangeEntry* b) { return a->index < b->index; });
    std::vector<PhraseEdit> edits;
    std::vector<const ExchangeEntry*> editEntries;
    for (const ExchangeEntry* entry : entries) {
        auto refuse = [&](Refusal reason, std::string detail) {
            result.refused.push_back({entry->fileLine, entry->index, reason, std::move(detail)});
        };
        if (entry->index < 0 || size_t(entry->index) >= ws.Entries.size()) {
            refuse(Refusal::UnknownPhrase, "the script has " + std::to_string(ws.Entries.size()) + " phrases");
            continue;
        }
        const size_t index = size_t(entry->index);
        if (!edits.empty() && edits.back().index == index) {
            refuse(Refusal::Duplicate, {});
            continue;
        }
        if (!sourceMatches(entry->source, exported[index], phraseKindOf(ws, index))) {
            refuse(Refusal::Stale, {});
            continue;
        }
        ReadTranslation read = readTranslation(entry->translation);
        if (read.refusal) {
            refuse(*read.refusal, std::move(read.detail));
            continue;
        }
        edits.push_back({index, std::move(read.lines)});
        editEntries.push_back(entry);
    }
    if (!result.refused.empty())
        return result;

    // Translations are Windows-1251: a script in font codes takes that form first.
    SwitchCodePage(ws);
    // The translations go through the same step as text typed into the dialog.
    for (size_t e = 0; e < edits.size(); ++e) {
        PreparedEdit prepared = prepareEdit(ws, std::move(edits[e]));
        edits[e] = std::move(prepared.edit);
        const ExchangeEntry& entry = *editEntries[e];
        const NewText& reports = prepared.reports;
        if (!reports.keptOut.empty())
            result.refused.push_back(
                {entry.fileLine, entry.index, Refusal::NotInTheFont, windows1251ToUtf8(keptOutText(reports.keptOut))});
        if (!reports.replaced.empty())
            result.notes.push_back({entry.fileLine, entry.index, windows1251ToUtf8(replacementText(reports.replaced))});
        if (reports.drawnAsOtherLetters)
            result.notes.push_back({entry.fileLine, entry.index, windows1251ToUtf8(DrawnAsOtherLetters)});
    }
    if (!result.refused.empty())
        return result;
    for (CommitRefusal& refusal : commitEdits(ws, edits)) {
        const ExchangeEntry& entry = *editEntries[refusal.edit];
        result.refused.push_back({entry.fileLine, entry.index, Refusal::NotTaken, std::move(refusal.reason)});
    }
    if (!result.refused.empty())
        return result;
    (void)keeper.keep(name, ws.InputImage);
    const SaveOutcome outcome = SaveScript(ws, port);
    if (outcome != SaveOutcome::Saved) {
        result.failure = messagesOf(port, "Save did not write the script");
        result.fileFailed = outcome == SaveOutcome::FileFailed;
        return result;
    }
    result.replaced = int(edits.size());
    return result;
}

} // namespace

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
