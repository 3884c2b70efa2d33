/*
 * Brings the workspace's scripts up to a newer game while keeping their translations. updateScript
 * holds three versions against each other: the workspace's copy, its earlier original and the
 * newer script. It pairs the phrases of the two originals, carries the translations over and
 * rebuilds the script in memory. The results are first stored together in one pending file, from
 * which the real files are then written, so an update cut short can be finished by a later run.
 * updateGame finishes such leftovers, runs updateScript over the newer game's scripts and records
 * the changes.
 */
#include "exchange/game_update.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <set>

#include "edit/phrase_commit.h"
#include "exchange/phrase_match.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "project/indexed_script.h"
#include "project/phrase_history.h"
#include "project/recorded_change.h"
#include "session/original_keeper.h"
#include "session/outdated_marks.h"
#include "session/phrase_kind.h"
#include "session/phrase_states.h"
#include "session/script_listing.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"
#include "workspace/script_jobs.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

constexpr std::string_view PendingEnding = ".pending";

// Paths are kept as bytes in the system's local encoding; finishPendingUpdates turns file names
// back the same way, and the two must agree.
QString qPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

// orig/previous/NAME.pending: the three files of an update, written before any of them.
std::string pendingPath(std::string_view name)
{
    return std::string(PreviousFolder) + std::string(name) + std::string(PendingEnding);
}

// JSON strings hold text, not raw bytes, so the contents of the files travel as base64, which is
// plain ASCII.
QString base64Of(std::span<const uint8_t> bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toBase64());
}

// A missing key or a value that is no string comes out as no bytes, which finishPending relies on
// to recognise a file that holds no update.
std::vector<uint8_t> bytesOfBase64(const QJsonValue& value)
{
    const QByteArray bytes = QByteArray::fromBase64(value.toString().toLatin1());
    return {bytes.begin(), bytes.end()};
}

// Also the starting point for results that succeeded: Updated, Added and Unchanged are made here
// with an empty reason.
ScriptUpdate notUpdated(const std::string& name, UpdateOutcome outcome, std::string why)
{
    ScriptUpdate update;
    update.name = name;
    update.outcome = outcome;
    update.problem = std::move(why);
    return update;
}

// What an update writes: the script for old/, its marks and its new original.
struct UpdateFiles {
    std::vector<uint8_t> script;
    // Keyed by the phrase's index in the updated script.
    OutdatedMarks marks;
    // The newer game's script byte for byte, against which the next update will compare.
    std::vector<uint8_t> original;
};

// Stops at the first failure and undoes nothing already written. That is harmless as long as the
// pending file remains, because running it again writes the same bytes to the same places.
std::optional<std::string> writeFiles(const std::string& name, const UpdateFiles& files, const WorkspaceFolder& folder)
{
    if (auto error = writeFileAtomically(std::string(OldFolder) + name, files.script, folder))
        return error->message();
    if (auto error = writeOutdatedMarks(name, files.marks, folder))
        return error->message();
    if (auto error = ensureFolder(std::string(OrigFolder), folder))
        return error->message();
    if (auto error = writeFileAtomically(originalPath(name), files.original, folder))
        return error->message();
    return std::nullopt;
}

// Finishes the pending update of NAME, if there is one.
std::optional<std::string> finishPending(const std::string& name, const WorkspaceFolder& folder)
{
    QFile pending(qPath(folder.path(pendingPath(name))));
    // Having nothing pending is the usual case and counts as success.
    if (!pending.exists())
        return std::nullopt;
    if (!pending.open(QIODevice::ReadOnly))
        return pendingPath(name) + ": " + pending.errorString().toStdString();
    // Text that does not parse gives an empty object, so all three values come out empty and the
    // check further down turns the file away.
    const QJsonObject json = QJsonDocument::fromJson(pending.readAll()).object();
    pending.close();
    UpdateFiles files{bytesOfBase64(json.value("script")), {}, bytesOfBase64(json.value("original"))};
    const std::vector<uint8_t> marks = bytesOfBase64(json.value("marks"));
    files.marks = outdatedMarksOf(marks);
    // A pending file is written whole or not at all; one that holds no script is
    // another program's, and stays.
    if (files.script.empty() || files.original.empty())
        return pendingPath(name) + ": holds no update to finish";
    // The pending file is removed only after all the files are written; a failure here leaves it
    // in place for another try.
    if (auto failed = writeFiles(name, files, folder))
        return failed;
    if (!pending.remove())
        return pendingPath(name) + ": " + pending.errorString().toStdString();
    return std::nullopt;
}

// Until the pending file is written, nothing of the script in old/ or orig/ has been touched.
// After that the files are written by reading it back through finishPending, so a first run and a
// later recovery take the same path.
std::optional<std::string> writeUpdate(const std::string& name, const UpdateFiles& files, const WorkspaceFolder& folder)
{
    const QJsonObject json{{"script", base64Of(files.script)},
                           {"marks", base64Of(outdatedMarksBytes(files.marks))},
                           {"original", base64Of(files.original)}};
    const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
    if (auto error = ensureFolder(std::string(PreviousFolder), folder))
        return error->message();
    if (auto error = writeFileAtomically(
            pendingPath(name), {reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size())}, folder))
        return error->message();
    return finishPending(name, folder);
}

// A script loaded whole, its original worked out; nothing when it does not load.
struct Loaded {
    Workspace ws;
    ScriptOriginal original;
};

// Loads the image before handing it to originalOf, because the move leaves it empty. The outdated
// marks are not part of the image; updateScript adds them for the earlier script.
std::optional<Loaded> loadWhole(std::vector<uint8_t> image)
{
    Loaded loaded;
    SilentPort quiet;
    if (!LoadImage(loaded.ws, quiet, image, LoadOptions{.log = false}).complete())
        return std::nullopt;
    std::optional<ScriptOriginal> original = originalOf(std::move(image));
    if (!original)
        return std::nullopt;
    loaded.original = std::move(*original);
    return loaded;
}

// Takes the texts from the decoded original and the kinds from the loaded script, which must
// number their phrases alike.
std::vector<MatchedPhrase> matchedPhrases(const Loaded& script)
{
    std::vector<MatchedPhrase> phrases;
    for (size_t i = 0; i < script.original.decoded.size(); ++i)
        phrases.push_back({std::string(entryText(script.original.decoded[i])), phraseKindOf(script.ws, i)});
    return phrases;
}

// The newer script's texts onto the earlier one give the newer script byte for byte:
// the two differ in their phrases' texts alone.
bool onlyTextsDiffer(const Loaded& earlier, const Loaded& newer, const PhrasePairing& pairing)
{
    // The loop below compares phrase j with phrase j, which makes sense only when the phrases pair
    // place by place and their numbers are equal.
    if (!pairing.onePerPlace() || earlier.ws.Entries.size() != newer.ws.Entries.size())
        return false;
    // The trial is made on a copy, since the earlier script is still needed as it was loaded.
    Workspace probe = earlier.ws;
    ChangeRequest request{{}, ChangeKind::Update};
    for (size_t j = 0; j < newer.ws.Entries.size(); ++j) {
        const std::string_view text = entryText(newer.ws.Entries[j]);
        if (text != entryText(probe.Entries[j]))
            request.edits.push_back({j, splitPhraseLines(text), EditText::Exact});
    }
    // A refused text leaves the question open, and the answer is then no: updatedScript falls back
    // to starting from the newer script.
    if (changeScript(probe, request).refused())
        return false;
    SilentPort quiet;
    const RebuiltScript rebuilt = RebuildScript(probe, quiet);
    // Comparing whole images also catches a difference outside the phrases, which comparing texts
    // would miss.
    return !rebuilt.fault && rebuilt.image == newer.ws.InputImage;
}

// A refusal gives a position among the edits, not a phrase. If the edits are for phrases 4 and 9,
// a refusal of edit 1 is reported as phrase 9; several are joined by semicolons.
std::string phraseRefusals(const ChangeRequest& request, const ChangeOutcome& outcome)
{
    std::string said;
    for (const CommitRefusal& refusal : outcome.refusals) {
        said += (said.empty() ? "" : "; ") + std::string("phrase ") +
                std::to_string(request.edits[refusal.edit].index) + ": " + refusal.reason;
    }
    return said;
}

// Writes the newer script unchanged to both orig/ and old/. It is loaded only to make sure that it
// can be and to count its phrases, so a script that does not load is never written.
ScriptUpdate addScript(const std::string& name, const std::vector<uint8_t>& newer, const WorkspaceFolder& folder)
{
    ScriptUpdate update = notUpdated(name, UpdateOutcome::Added, {});
    const std::optional<Loaded> loaded = loadWhole(newer);
    if (!loaded)
        return notUpdated(name, UpdateOutcome::ScriptError, "the newer game's script does not load");
    update.added = loaded->ws.Entries.size();
    // The original first: a kill before old/ is written leaves a script to add again.
    std::optional<FileError> error = ensureFolder(std::string(OrigFolder), folder);
    // Each step runs only if the one before it succeeded, so the first error is the one reported.
    if (!error)
        error = writeFileAtomically(originalPath(name), newer, folder);
    if (!error)
        error = writeFileAtomically(std::string(OldFolder) + name, newer, folder);
    if (error)
        return notUpdated(name, UpdateOutcome::FileFailed, error->message());
    return update;
}

// What each phrase of the newer script carries over from the workspace's copy.
struct Carried {
    // Both lists are indexed by the newer script's phrases and are as long as its phrase count.
    std::vector<std::optional<std::string>> translation; // the translation it keeps
    // The original an outdated translation was made from; none for every other phrase.
    std::vector<std::optional<std::string>> madeFrom;
};

// Each newer phrase's translation and outdated mark, from the phrase of `old` it pairs
// with; counts them into `update`.
Carried carryPhrases(const Workspace& old, const Loaded& earlier, const Loaded& newer, const PhrasePairing& pairing,
                     ScriptUpdate& update)
{
    // Needs the outdated marks already in the earlier original, and as many phrases in the
    // workspace's copy as in that original; updateScript sees to both before calling.
    const std::vector<PhraseState> states = phraseStates(old.Entries, &earlier.original);
    const size_t count = newer.ws.Entries.size();
    Carried carried{std::vector<std::optional<std::string>>(count), std::vector<std::optional<std::string>>(count)};
    update.gone = pairing.gone;
    for (size_t j = 0; j < count; ++j) {
        const std::optional<size_t> i = pairing.earlierOf[j];
        // With no earlier partner there is nothing to carry over, and the phrase appears in the
        // newer game's words.
        if (!i) {
            ++update.added;
            continue;
        }
        const PhraseState state = states[*i];
        if (state != PhraseState::Translated && state != PhraseState::Outdated) {
            // An untranslated phrase simply takes the newer text, and is counted only where the
            // pairing found the two texts different.
            update.newerText += !pairing.same[j];
            continue;
        }
        carried.translation[j] = std::string(entryText(old.Entries[*i]));
        // The earliest original, over several updates, is the one it was made from.
        std::string madeFrom = state == PhraseState::Outdated ? earlier.original.outdated.at(*i).earlier
                                                              : std::string(entryText(earlier.original.decoded[*i]));
        // Suppose a translation was made from A and the game later changed to B and then to C: the
        // mark still names A. If the game goes back to A, the texts are equal again and the mark
        // is dropped, though the translation stays.
        if (madeFrom != entryText(newer.original.decoded[j])) {
            carried.madeFrom[j] = std::move(madeFrom);
            ++update.outdated;
        }
    }
    return carried;
}

// The script the change starts from, in `result`, and the edits that make it the
// updated script. Where the texts alone changed, the newer texts are committed onto
// the workspace's copy as it is; otherwise the newer script, in the letters of the
// workspace's copy, takes the translations.
ChangeRequest updatedScript(const Workspace& old, const Loaded& earlier, const Loaded& newer,
                            const PhrasePairing& pairing, const Carried& carried, Workspace& result)
{
    ChangeRequest request{{}, ChangeKind::Update};
    const std::vector<std::optional<std::string>>& kept = carried.translation;
    if (onlyTextsDiffer(earlier, newer, pairing)) {
        // Starting from the workspace's copy keeps everything in it outside the edited phrases,
        // including the letters it is written in.
        result = old;
        for (size_t j = 0; j < kept.size(); ++j) {
            // Untranslated, and the same in both games, so the text in the workspace's copy
            // already serves.
            if (!kept[j] && pairing.same[j])
                continue;
            std::optional<std::string> text = kept[j] ? kept[j] : originalText(result, &newer.original, j);
            // A phrase that already reads this way gets no edit, which keeps the request down to
            // real changes.
            if (text && *text != entryText(result.Entries[j]))
                request.edits.push_back({j, splitPhraseLines(*text), EditText::Exact});
        }
        return request;
    }
    result = newer.ws;
    const LetterForm form = scriptLetterForm(old);
    // Letters are turned only where the workspace's copy is in Windows-1251 or mixed; for any
    // other form the newer script's letters stay as they are.
    request.turn = form == LetterForm::Windows1251 || form == LetterForm::Mixed;
    for (size_t j = 0; j < kept.size(); ++j) {
        // Phrases without a kept translation need no edit here, because the result already holds
        // the newer text.
        if (kept[j])
            request.edits.push_back({j, splitPhraseLines(*kept[j]), EditText::Exact});
    }
    return request;
}

} // namespace

// Each check that can refuse the update comes before writeUpdate, so a refusal leaves the
// translated script as it was. The steps depend on their order: leftovers first, then the earlier
// original, the pairing, the change in memory, and the files last.
ScriptUpdate updateScript(const std::string& name, const std::vector<uint8_t>& newer, const WorkspaceFolder& folder)
{
    const auto failed = [&](UpdateOutcome outcome, std::string why) {
        return notUpdated(name, outcome, std::move(why));
    };
    // The name becomes part of paths under several folders, so it is checked before any of them is
    // built.
    if (!isPlainFileName(name))
        return failed(UpdateOutcome::FileFailed, "no plain file name");
    // An interrupted run may have left a newer script beside an older original. Comparing those
    // would mistake game text for translations, so the earlier update has to be finished first.
    if (auto unfinished = finishPending(name, folder))
        return failed(UpdateOutcome::FileFailed, *unfinished);
    const std::string oldPath = std::string(OldFolder) + name;
    if (!QFileInfo::exists(qPath(folder.path(oldPath))))
        return addScript(name, newer, folder);

    Result<std::vector<uint8_t>> oldImage = readScriptFile(oldPath, folder);
    if (!oldImage.ok())
        return failed(UpdateOutcome::FileFailed, oldImage.error().message());
    Workspace old;
    SilentPort quiet;
    if (!LoadImage(old, quiet, oldImage.value(), LoadOptions{.log = false}).complete())
        return failed(UpdateOutcome::ScriptError, oldPath + " has an error, so it cannot be updated");

    // The earlier original: orig/NAME, or old/NAME itself while it holds the game's letters.
    Result<std::vector<uint8_t>> earlierImage = readScriptFile(originalPath(name), folder);
    if (!earlierImage.ok()) {
        // An original that exists but cannot be read is an error. Only when there is none may the
        // workspace's copy stand in for it.
        if (QFileInfo::exists(qPath(folder.path(originalPath(name)))))
            return failed(UpdateOutcome::FileFailed, earlierImage.error().message());
        const LetterForm form = scriptLetterForm(old);
        if (form != LetterForm::Font && form != LetterForm::None)
            return failed(UpdateOutcome::Refused,
                          "no original in " + std::string(OrigFolder) +
                              " to tell its translations from the game's text: keep the earlier game's script "
                              "there with velmora originals --from and update again");
        // The copy in old/ serves as its own original from here on.
        earlierImage = oldImage.value();
    }
    // The game's script did not change between the two versions, so the copy in old/ is left alone
    // with whatever translations it has.
    if (earlierImage.value() == newer) {
        // The workspace's copy is the newer game's own script: it is kept as the original.
        if (!QFileInfo::exists(qPath(folder.path(originalPath(name))))) {
            std::optional<FileError> error = ensureFolder(std::string(OrigFolder), folder);
            if (!error)
                error = writeFileAtomically(originalPath(name), newer, folder);
            if (error)
                return failed(UpdateOutcome::FileFailed, error->message());
        }
        return notUpdated(name, UpdateOutcome::Unchanged, {});
    }
    std::optional<Loaded> earlier = loadWhole(earlierImage.value());
    if (!earlier)
        return failed(UpdateOutcome::ScriptError,
                      originalPath(name) + " does not load, so nothing can be held against it");
    std::optional<Loaded> newerScript = loadWhole(newer);
    if (!newerScript)
        return failed(UpdateOutcome::ScriptError, "the newer game's script does not load");
    earlier->original.outdated = readOutdatedMarks(name, folder);
    // Phrase i of the workspace's copy is taken as the translation of phrase i of its original.
    // With unequal counts that no longer holds, and indexing one by the other could run past the
    // end.
    if (earlier->ws.Entries.size() != old.Entries.size()) {
        return failed(UpdateOutcome::Refused,
                      oldPath + " has " + std::to_string(old.Entries.size()) + " phrases where its original has " +
                          std::to_string(earlier->ws.Entries.size()) + ", so its translations cannot be told");
    }

    // The two originals are paired, not the workspace's copy, whose translated texts would not
    // match the newer game's.
    const PhrasePairing pairing = pairPhrases(matchedPhrases(*earlier), matchedPhrases(*newerScript));
    ScriptUpdate update = notUpdated(name, UpdateOutcome::Updated, {});
    const Carried carried = carryPhrases(old, *earlier, *newerScript, pairing, update);
    Workspace result;
    const ChangeRequest request = updatedScript(old, *earlier, *newerScript, pairing, carried, result);
    // Both possible starting scripts were loaded from bytes, so the folder and path are set here.
    result.Folder = folder;
    result.CurrentPath = oldPath;
    const ChangeOutcome changed = changeScript(result, request);
    // One refused phrase stops the whole script, so no translation is dropped silently.
    if (changed.refused())
        return failed(UpdateOutcome::Refused,
                      "a translation would not fit the newer script: " + phraseRefusals(request, changed));
    const RebuiltScript rebuilt = RebuildScript(result, quiet);
    if (rebuilt.fault || result.OffsetOverflow || rebuilt.image.size() > MaxScriptSize)
        return failed(UpdateOutcome::Refused, "the updated script would not save");
    // The texts as the saved file holds them, which the marks and the history name.
    Workspace saved;
    // The phrase count must survive the reload, because marks and changes are matched to phrases
    // by index below.
    if (!LoadImage(saved, quiet, rebuilt.image, LoadOptions{.log = false}).complete() ||
        saved.Entries.size() != result.Entries.size())
        return failed(UpdateOutcome::Refused, "the updated script would not load again");

    UpdateFiles files{rebuilt.image, {}, newer};
    for (size_t j = 0; j < carried.madeFrom.size(); ++j) {
        // A mark pairs the original the translation was made from with the translation as saved,
        // and is made only for outdated phrases.
        if (carried.madeFrom[j])
            files.marks[j] = {*carried.madeFrom[j], std::string(entryText(saved.Entries[j]))};
    }
    // Compares the workspace's copy before the update with the script about to be written, so the
    // history shows what changed for the translator and not what changed between the games.
    update.changes = phraseDifferences(entryTexts(old.Entries), entryTexts(saved.Entries));
    for (PhraseChange& change : update.changes)
        change.kind = ChangeKind::Update;
    if (auto error = writeUpdate(name, files, folder))
        return failed(UpdateOutcome::FileFailed, *error);
    return update;
}

// Tries every pending file even if one fails, and returns one message for each that could not be
// finished.
std::vector<std::string> finishPendingUpdates(const WorkspaceFolder& folder)
{
    std::vector<std::string> unfinished;
    const QDir previous(qPath(folder.path(PreviousFolder)), QString("*") + QString::fromLatin1(PendingEnding.data()),
                        QDir::Name, QDir::Files);
    for (const QString& file : previous.entryList()) {
        // Cutting the ending off gives back the script's name: intro.pending belongs to the script
        // intro.
        const QByteArray name = file.chopped(qsizetype(PendingEnding.size())).toLocal8Bit();
        if (auto failed = finishPending(name.toStdString(), folder))
            unfinished.push_back(std::move(*failed));
    }
    return unfinished;
}

GameUpdate updateGame(const WorkspaceFolder& folder, const WorkspaceFolder& game, int jobs)
{
    GameUpdate update;
    // Done first for the whole folder, so that scripts the newer game no longer has are finished
    // too.
    update.unfinished = finishPendingUpdates(folder);
    const std::vector<std::string> newer = listScripts(game.root());
    const std::set<std::string> inNewer(newer.begin(), newer.end());
    forEachScript(
        newer, jobs,
        [&](const std::string& name) {
            Result<std::vector<uint8_t>> image = readScriptFile(name, game);
            // A script that cannot be read is reported as its own failure, and the others go on.
            if (!image.ok())
                return notUpdated(name, UpdateOutcome::FileFailed, image.error().message());
            return updateScript(name, image.value(), folder);
        },
        [&update](const std::string&, ScriptUpdate script) { update.scripts.push_back(std::move(script)); });
    for (const std::string& name : listScripts(folder.path(OldFolder))) {
        // These scripts are only listed; their files stay in the workspace.
        if (!inNewer.count(name))
            update.gone.push_back(name);
    }
    std::vector<SavedScript> saves;
    for (const ScriptUpdate& script : update.scripts) {
        // Unchanged, failed and newly added scripts carry no changes and leave no entry in the
        // history.
        if (script.changes.empty())
            continue;
        saves.push_back(savedScript(script.name, script.changes, ChangeSource{ChangeKind::Update}));
    }
    // All the scripts of one run are recorded in a single call under the same time.
    update.recorded = recordSaves(saves, QDateTime::currentDateTimeUtc(), ProjectOptions{.folder = folder});
    return update;
}

std::string updateSummary(const ScriptUpdate& update)
{
    const auto phrases = [](size_t n) { return std::to_string(n) + (n == 1 ? " phrase" : " phrases"); };
    switch (update.outcome) {
    // Nothing to tell: the caller gets an empty string and not a line with the name.
    case UpdateOutcome::Unchanged:
        return {};
    case UpdateOutcome::Updated:
        // Reads, for instance, "a: 1 phrase took the newer text, 2 outdated, 0 new, 3 gone".
        return update.name + ": " + phrases(update.newerText) + " took the newer text, " +
               std::to_string(update.outdated) + " outdated, " + std::to_string(update.added) + " new, " +
               std::to_string(update.gone) + " gone";
    case UpdateOutcome::Added:
        return update.name + ": added, " + phrases(update.added);
    case UpdateOutcome::Refused:
    case UpdateOutcome::ScriptError:
    case UpdateOutcome::FileFailed:
        break;
    }
    // The failing outcomes share this line, since the reason is already spelled out in problem.
    return update.name + ": not updated: " + update.problem;
}

} // namespace velmora
