#include "exchange/phrase_export.h"

#include <iterator>
#include <utility>

#include "exchange/exchange_text.h"
#include "exchange/phrase_fingerprint.h"
#include "load/load_script.h"
#include "format/phrase_entry.h"
#include "format/raw_text.h"
#include "project/kept_originals.h"
#include "session/phrase_states.h"
#include "session/script_listing.h"
#include "workspace/script_jobs.h"
#include "workspace/silent_port.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

constexpr uint8_t CarriageReturn = 0x0D;

// A raw text file records no offsets; a line is told by the number of the file's
// record where its first byte that ends no record stands, as a text editor numbers
// them: a record ends at CR, LF or CR LF, the first is 1.
std::vector<int> rawLineNumbers(const std::vector<uint8_t>& image)
{
    std::vector<int> numbers;
    int records = 1;
    uint32_t counted = 0;
    walkRawText(
        image,
        [&](uint32_t begin, uint32_t end) {
            while (begin < end && image[begin] == LineBreak)
                ++begin;
            for (; counted < begin; ++counted) {
                const bool crBeforeLf =
                    image[counted] == CarriageReturn && counted + 1 < image.size() && image[counted + 1] == LineBreak;
                records += (image[counted] == LineBreak || image[counted] == CarriageReturn) && !crBeforeLf;
            }
            numbers.push_back(records);
        },
        [](uint32_t) {});
    return numbers;
}

} // namespace

std::vector<std::string> exportedPhrases(const Workspace& ws, bool rus)
{
    if (rus)
        return readablePhrases(ws);
    std::vector<std::string> texts;
    texts.reserve(ws.Entries.size());
    for (const std::string& entry : ws.Entries)
        texts.emplace_back(entryText(entry));
    return texts;
}

std::vector<ExchangeEntry> exportScript(const Workspace& ws, const QString& name, bool rus,
                                        const ScriptOriginal* original)
{
    const std::vector<int> lineNumbers = ws.IsRaw ? rawLineNumbers(ws.InputImage) : std::vector<int>();
    // The phrases' own texts are the sources only where there is no original.
    const std::vector<std::string> texts = original ? std::vector<std::string>() : exportedPhrases(ws, rus);
    const std::vector<std::string> readable = exchangedPhrases(ws, original);
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    std::vector<ExchangeEntry> entries;
    entries.reserve(ws.Entries.size());
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        ExchangeEntry entry;
        entry.script = name;
        entry.index = int(i);
        entry.kind = phraseKindOf(ws, i);
        if (ws.IsRaw)
            entry.position = i < lineNumbers.size() ? lineNumbers[i] : 0;
        else
            entry.position = i < ws.PhraseOffsets.size() ? ws.PhraseOffsets[i] : 0;
        if (original) {
            // The game's text stays the source however often the phrase is translated,
            // so that a team's file merges with a later export entry for entry.
            // A phrase that is still its original is read as the original already.
            const bool isOriginal = states[i] == PhraseState::Untouched || states[i] == PhraseState::Decoded;
            entry.source = exchangeText(isOriginal ? readable[i] : readableOriginal(ws, *original, i), entry.kind);
            if (states[i] == PhraseState::Translated || states[i] == PhraseState::Outdated)
                entry.translation = exchangeText(readable[i], entry.kind);
            // As msgmerge --previous marks a translation whose source changed.
            if (states[i] == PhraseState::Outdated) {
                entry.fuzzy = true;
                entry.previousSource =
                    exchangeText(exchangedText(original->outdated.at(i).earlier, isBodyEntry(ws, i)), entry.kind);
            }
        } else {
            entry.source = exchangeText(texts[i], entry.kind);
        }
        entry.atExport = {ExportedPhrase{phraseFingerprint(readable[i]), original != nullptr}};
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ScriptFile> scriptsOfFolder(const std::string& folder, const WorkspaceFolder& workspace)
{
    std::vector<ScriptFile> scripts;
    for (const std::string& name : listScripts(workspace.path(folder)))
        scripts.push_back({folder + name, QString::fromLocal8Bit(name.data(), qsizetype(name.size()))});
    return scripts;
}

ExportResult exportScripts(const std::vector<ScriptFile>& scripts, bool rus, const WorkspaceFolder& workspace, int jobs,
                           const ScriptTexts& texts)
{
    // What one script gives; the script itself is gone once its entries are made, and
    // its entries once they are text.
    struct Exported {
        LoadResult load;
        std::vector<ExchangeEntry> entries;
        std::string text;
    };
    ExportResult result;
    const KeptOriginals originals(workspace);
    forEachScript(
        scripts, jobs,
        [&](const ScriptFile& script) {
            Exported exported;
            Workspace ws;
            ws.Folder = workspace;
            SilentPort port;
            exported.load = loadScriptAt(ws, port, script.path);
            if (exported.load.outcome == LoadOutcome::Unreadable)
                return exported;
            const std::optional<ScriptOriginal> original = originals.read(script.name.toLocal8Bit().toStdString());
            exported.entries = exportScript(ws, script.name, rus, heldOriginal(ws, original));
            if (texts.write)
                exported.text = texts.write(std::exchange(exported.entries, {}));
            return exported;
        },
        [&](const ScriptFile& script, Exported exported) {
            if (exported.load.outcome == LoadOutcome::Unreadable) {
                result.unreadable.push_back(exported.load.problem());
                return true;
            }
            if (!exported.load.complete())
                result.withErrors.push_back(script.path);
            if (texts.take)
                return texts.take(std::move(exported.text));
            std::move(exported.entries.begin(), exported.entries.end(), std::back_inserter(result.entries));
            return true;
        });
    return result;
}

} // namespace velmora
