#include "exchange/translation_import.h"

#include <algorithm>
#include <map>
#include <optional>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "exchange/phrase_export.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "exchange/script_load.h"
#include "load/load_script.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

constexpr uint8_t SmallYa = 0xFF;  // я, and at an instruction's start the command "return"

struct Commit {
    size_t index = 0;
    std::string text;
};

// Save writes a я that begins an instruction in the game's own code, so that the game
// does not read it as "return".
bool readsBackAs(std::string_view reread, std::string_view committed)
{
    if (reread == committed)
        return true;
    return !committed.empty() && reread.size() == committed.size() && uint8_t(committed[0]) == SmallYa &&
           uint8_t(reread[0]) == EncodeGameChar(SmallYa) && reread.substr(1) == committed.substr(1);
}

// The dialog's limits cannot see everything that the script's structure asks of a
// phrase, so the rebuilt script is read again in memory before anything is written:
// it must hold the same phrases, each with its committed text.
std::optional<std::string> structureChange(const Workspace& ws)
{
    if (ws.OffsetOverflow)
        return std::nullopt;  // Save refuses it with its own message
    RecordingPort quiet;
    RebuiltScript rebuilt = RebuildScript(ws, quiet);
    if (rebuilt.fault)
        return std::nullopt;  // Save reports the fault itself
    Workspace reread;
    if (!LoadImage(reread, quiet, std::move(rebuilt.image)) || reread.ErrorFlag)
        return "the translations would leave a script that does not load";
    if (reread.Entries.size() != ws.Entries.size()) {
        return "the translations would make the script hold " + std::to_string(reread.Entries.size()) +
               " phrases instead of " + std::to_string(ws.Entries.size());
    }
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        if (!readsBackAs(entryText(reread.Entries[i]), entryText(ws.Entries[i])))
            return "phrase " + std::to_string(i) + " would read back otherwise than translated";
    }
    return std::nullopt;
}

std::string messagesOf(const RecordingPort& port, std::string_view fallback)
{
    std::string text;
    for (const std::string& message : port.messages)
        text += (text.empty() ? "" : "; ") + message;
    return text.empty() ? std::string(fallback) : text;
}

ScriptImport importScript(const QString& script, std::vector<const ExchangeEntry*> entries,
                          const std::vector<std::string>& known, bool rus)
{
    ScriptImport result{script, 0, {}, {}, false};
    const std::string name = script.toLocal8Bit().toStdString();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        // Only the names of the file list: a name that leads out of old/ is no script of it.
        for (const ExchangeEntry* entry : entries)
            result.refused.push_back({entry->fileLine, entry->index, Refusal::UnknownPhrase, "no such script in old/"});
        return result;
    }

    Workspace ws;
    RecordingPort port;
    const ScriptLoad load = loadScriptAt(ws, port, std::string(OldFolder) + name);
    if (load == ScriptLoad::Unreadable) {
        result.failure = messagesOf(port, "cannot be read");
        result.fileFailed = true;
        return result;
    }
    if (load != ScriptLoad::Loaded) {
        result.failure = "the script has an error, so Save would not write it";
        return result;
    }

    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExchangeEntry* a, const ExchangeEntry* b) { return a->index < b->index; });
    std::vector<Commit> commits;
    for (const ExchangeEntry* entry : entries) {
        auto refuse = [&](Refusal reason, std::string detail) {
            result.refused.push_back({entry->fileLine, entry->index, reason, std::move(detail)});
        };
        if (entry->index < 0 || size_t(entry->index) >= ws.Entries.size()) {
            refuse(Refusal::UnknownPhrase, "the script has " + std::to_string(ws.Entries.size()) + " phrases");
            continue;
        }
        const size_t index = size_t(entry->index);
        if (!commits.empty() && commits.back().index == index) {
            refuse(Refusal::Duplicate, {});
            continue;
        }
        const PhraseKind kind = phraseKindOf(ws, index);
        const std::string current = exportedPhrase(ws, index, rus);
        if (!sourceMatches(entry->source, current, kind)) {
            refuse(Refusal::Stale, {});
            continue;
        }
        CheckedTranslation checked = checkTranslation(entry->translation, current, kind);
        if (checked.refusal) {
            refuse(*checked.refusal, std::move(checked.detail));
            continue;
        }
        commits.push_back({index, std::move(checked.text)});
    }
    if (!result.refused.empty())
        return result;

    if (rus)
        SwitchCodePage(ws);
    for (const Commit& commit : commits) {
        // As the opening of the dialog sets them, then OK.
        ws.EditIndex = int(commit.index);
        ws.NoCleanPending = isNoCleanEntry(ws.Entries[commit.index]);
        CommitPhrase(ws, commit.text);
    }
    if (auto change = structureChange(ws)) {
        result.failure = *change;
        return result;
    }
    const SaveOutcome outcome = SaveScript(ws, port);
    if (outcome != SaveOutcome::Saved) {
        result.failure = messagesOf(port, "Save did not write the script");
        result.fileFailed = outcome == SaveOutcome::FileFailed;
        return result;
    }
    result.replaced = int(commits.size());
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
    for (const QString& script : order)
        report.scripts.push_back(importScript(script, byScript[script], known, rus));
    return report;
}

} // namespace velmora
