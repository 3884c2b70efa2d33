/*
 * Turns a script and its original into the rows that the project database keeps, and tells whether
 * rows stored before still match the files. Signatures of size and time show cheaply whether a
 * file may have changed; ScriptOnDisk holds the bytes and hashes and works out the phrases, while
 * savedScriptRows takes them from a workspace in memory. IndexRows carries the result to SQLite
 * through statements prepared once. The old state is to be read with stored and compared in held
 * before store is called, because store overwrites the rows that the comparison and the history
 * depend on.
 */
#include "project/index_rows.h"

#include <algorithm>
#include <chrono>

#include "project/original_form.h"
#include "session/original_keeper.h"
#include "session/script_listing.h"
#include "session/outdated_marks.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"

namespace velmora {

namespace {

// Takes two neighbouring parameters, size then time, and makes both null for a missing file. That
// is why signatureColumns needs to test only the first of its two columns.
SqliteStatement& bindSignature(SqliteStatement& statement, int parameter, const std::optional<FileSignature>& file)
{
    if (!file)
        return statement.bindNull(parameter).bindNull(parameter + 1);
    return statement.bind(parameter, file->size).bind(parameter + 1, file->modified);
}

std::optional<FileSignature> signatureColumns(const SqliteStatement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return FileSignature{row.integer(column), row.integer(column + 1)};
}

// Parameters 3 to 8 of a statement that writes a phrase's row.
SqliteStatement& bindPhrase(SqliteStatement& statement, const IndexedPhrase& phrase)
{
    statement.bind(3, kindNumber(phrase.kind))
        .bind(4, stateNumber(phrase.state))
        .bind(5, phrase.translatable)
        .bindBlob(6, phrase.text);
    // Most phrases are in readable letters already: stored once.
    if (phrase.readable != phrase.text)
        statement.bindBlob(7, phrase.readable);
    // A phrase without an original is kept apart from one whose original is empty: the first is a
    // null in the row, and the readers turn it back into no value.
    if (phrase.original)
        statement.bindBlob(8, *phrase.original);
    return statement;
}

// orig/NAME and its outdated marks into `disk`, when there is an original to read.
void readOriginalSide(const WorkspaceFiles& files, const std::string& name, ScriptOnDisk& disk)
{
    if (!disk.files.original)
        return;
    // An original that cannot be read is none, as it is for the phrase states.
    Result<std::vector<uint8_t>> original = readScriptFile(originalPath(name), files.workspace());
    if (!original.ok())
        return;
    Result<std::vector<uint8_t>> marks = readOutdatedMarksFile(name, files.workspace());
    if (marks.ok())
        disk.marksImage = std::move(marks.value());
    // The hash covers the original followed by its marks, so a change of the marks alone gives
    // another hash. It is made on a copy because the image itself has to be kept without them.
    std::vector<uint8_t> hashed = original.value();
    hashed.insert(hashed.end(), disk.marksImage.begin(), disk.marksImage.end());
    disk.originalHash = contentHash(hashed);
    disk.originalImage = std::move(original.value());
}

// The hashes with the original worked out for the index to keep, and the original
// with its outdated marks, as the rows are worked out against it.
ScriptHashes keptWith(ScriptHashes hashes, std::optional<ScriptOriginal>& original, std::span<const uint8_t> marks)
{
    if (original) {
        // The form is made before the marks are put on the original. The caller's original is
        // changed in place, so this has to run before the phrases are indexed against it.
        hashes.originalForm = originalForm(*original);
        original->outdated = outdatedMarksOf(marks);
    }
    return hashes;
}

} // namespace

// These numbers are stored in the database: giving a kind another number would make rows already
// written read as something else. A new kind needs a number here and a place in the list of
// kindOfNumber.
int64_t kindNumber(PhraseKind kind)
{
    switch (kind) {
    case PhraseKind::Dialogue:
        return 0;
    case PhraseKind::AfterNoClean:
        return 1;
    case PhraseKind::MenuItem:
        return 2;
    case PhraseKind::TextLine:
        return 3;
    }
    return 0;
}

int64_t stateNumber(PhraseState state)
{
    switch (state) {
    case PhraseState::Unknown:
        return 0;
    case PhraseState::Untouched:
        return 1;
    case PhraseState::Decoded:
        return 2;
    case PhraseState::Translated:
        return 3;
    case PhraseState::Outdated:
        return 4;
    }
    return 0;
}

// Tries each kind against kindNumber, so the two cannot drift apart. A number that no kind has,
// such as 9, reads as Dialogue.
PhraseKind kindOfNumber(int64_t number)
{
    for (PhraseKind kind :
         {PhraseKind::Dialogue, PhraseKind::AfterNoClean, PhraseKind::MenuItem, PhraseKind::TextLine}) {
        if (kindNumber(kind) == number)
            return kind;
    }
    return PhraseKind::Dialogue;
}

// Unknown is left out of the list because it is what everything unmatched becomes, its own 0
// included.
PhraseState stateOfNumber(int64_t number)
{
    for (PhraseState state :
         {PhraseState::Untouched, PhraseState::Decoded, PhraseState::Translated, PhraseState::Outdated}) {
        if (stateNumber(state) == number)
            return state;
    }
    return PhraseState::Unknown;
}

namespace {

// A file of the index as it was looked at, the same in `now`, and left alone for a
// while before: coarser than any file system's clock (FAT's two seconds included).
bool settledAndSame(const std::optional<FileSignature>& file, const std::optional<FileSignature>& now, int64_t lookedAt)
{
    // In nanoseconds. Two writes within one tick of the clock can leave the same size and time, so
    // an equal signature counts only if the file was already older than this when looked at.
    // Modified at second 10 and looked at in second 12, it is treated as changed; looked at in
    // second 14, it is settled. A file missing both times has nothing to settle.
    constexpr int64_t Settled = 3'000'000'000;
    return file == now && (!file || file->modified < lookedAt - Settled);
}

} // namespace

// Called on the signatures kept from the earlier look, with the new ones as `now`: it is the
// earlier `lookedAt` that decides whether a file had settled.
bool ScriptFiles::unchangedIn(const ScriptFiles& now) const
{
    return settledAndSame(script, now.script, lookedAt) && originalUnchangedIn(now);
}

bool ScriptFiles::originalUnchangedIn(const ScriptFiles& now) const
{
    return settledAndSame(original, now.original, lookedAt);
}

WorkspaceFiles::WorkspaceFiles(const WorkspaceFolder& workspace)
    : workspace_(workspace), old_(workspace.path(OldFolder)), orig_(workspace.path(OrigFolder)),
      previous_(workspace.path(PreviousFolder))
{}

namespace {

// A script is at most 65,536 bytes: an original's signature counts its outdated marks
// in steps of one more than that, so its size tells whether a file of them stood beside.
constexpr int64_t MarksStep = int64_t(MaxScriptSize) + 1;

} // namespace

bool ScriptFiles::originalHadMarks() const
{
    // An original alone is smaller than one step, and marks add at least one whole step, even when
    // their file is empty.
    return original && original->size >= MarksStep;
}

ScriptFiles WorkspaceFiles::of(const std::string& name) const
{
    // The clock is read before the signatures are asked for, so a file written after this moment
    // carries a later time and is not taken as settled.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t lookedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    std::optional<FileSignature> original = orig_.of(name);
    if (const std::optional<FileSignature> marks = previous_.of(outdatedMarksPath(name).substr(PreviousFolder.size()));
        original && marks) {
        // Folds the marks into the original's signature. An original of 1,000 bytes with marks of
        // 20 gives 1,000 + 21 × 65,537 = 1,377,277; with an empty marks file it gives 66,537. The
        // added one is what tells an empty file from none. Marks without an original are ignored.
        original->size += (marks->size + 1) * MarksStep;
        // The later of the two times stands for both, so a fresh write to either file makes the
        // pair unsettled.
        original->modified = std::max(original->modified, marks->modified);
    }
    return {old_.of(name), original, lookedAt};
}

std::optional<ScriptOnDisk> readScriptOnDisk(const WorkspaceFiles& files, const std::string& name)
{
    ScriptOnDisk disk;
    // The signatures are taken before the bytes are read. If the script is written in between, the
    // older signature goes with the newer bytes, and the next look finds a difference and reads
    // again instead of trusting a stale row.
    disk.files = files.of(name);
    if (!disk.files.script)
        return std::nullopt;
    Result<std::vector<uint8_t>> image = readScriptFile(std::string(OldFolder) + name, files.workspace());
    if (!image.ok())
        return std::nullopt;
    disk.image = std::move(image.value());
    disk.hash = contentHash(disk.image);
    readOriginalSide(files, name, disk);
    return disk;
}

void forEachScriptOnDisk(const WorkspaceFolder& workspace,
                         const std::function<void(const std::string& name, const IndexedScript& rows)>& take)
{
    const WorkspaceFiles files(workspace);
    for (const std::string& name : listScripts(workspace.path(OldFolder))) {
        // A script that is gone or cannot be read by now is passed over, and the others still
        // reach `take`.
        if (const std::optional<ScriptOnDisk> disk = readScriptOnDisk(files, name))
            take(name, disk->index());
    }
}

IndexedScript ScriptOnDisk::index() const
{
    return rows().indexed;
}

ScriptRows ScriptOnDisk::rows() const
{
    // An image that yields no original leaves the phrases to be indexed without one, though its
    // hash is still kept.
    std::optional<ScriptOriginal> original = originalImage ? originalOf(*originalImage) : std::nullopt;
    ScriptHashes kept = keptWith(hashes(), original, marksImage);
    return {std::move(kept), indexScript(image, original ? &*original : nullptr)};
}

ScriptHashes ScriptOnDisk::hashes() const
{
    return {files, hash, originalImage ? std::optional<std::string>(originalHash) : std::nullopt, std::nullopt};
}

ScriptRows savedScriptRows(const WorkspaceFolder& workspace, const std::string& name, const Workspace& saved,
                           std::optional<ScriptOriginal> original, const std::optional<IndexedOriginal>& indexed)
{
    const WorkspaceFiles files(workspace);
    ScriptOnDisk disk;
    disk.files = files.of(name);
    // The script is not read back from disk: `saved` has to hold the very bytes that now stand in
    // old/, or the hash would not belong to the signature beside it.
    disk.hash = contentHash(saved.InputImage);
    // The index keeps the form of this original already: only the hash goes with the rows.
    if (original && indexed && indexed->files.originalUnchangedIn(disk.files)) {
        // This way does not pass through keptWith, so the original is used with whatever marks it
        // came with. The missing form tells store to leave the stored one alone.
        return {ScriptHashes{disk.files, disk.hash, indexed->hash, std::nullopt}, indexWorkspace(saved, &*original)};
    }
    readOriginalSide(files, name, disk);
    // What is on disk decides: an original that cannot be read any more is dropped even if the
    // caller still holds it, and one that the caller lacks is worked out from the image.
    if (!disk.originalImage)
        original.reset();
    else if (!original)
        original = originalOf(*disk.originalImage);
    ScriptHashes kept = keptWith(disk.hashes(), original, disk.marksImage);
    return {std::move(kept), indexWorkspace(saved, original ? &*original : nullptr)};
}

std::string historyTime(const QDateTime& time)
{
    // Always in UTC and in one format, so the stored times compare in order as plain text whatever
    // the zone of the machine.
    return time.toUTC().toString(Qt::ISODate).toStdString();
}

// The statements are prepared once and run again for every script, so each use has to end in a
// reset. Storing a name that exists updates its row in place and returns the same id, which keeps
// the phrases and the form tied to it.
IndexRows::IndexRows(SqliteConnection& db)
    : db_(db),
      findScript_(db.prepare("SELECT id, size, modified, original_size, original_modified, hash, original_hash, loads, "
                             "translated, translatable, looked_at FROM script WHERE name = ?1")),
      findPhrases_(db.prepare("SELECT kind, state, translatable, text, readable, original FROM phrase "
                              "WHERE script = ?1 ORDER BY phrase_index")),
      storeScript_(db.prepare(
          "INSERT INTO script (name, size, modified, original_size, original_modified, hash, original_hash, loads, "
          "translated, translatable, looked_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
          "ON CONFLICT (name) DO UPDATE SET size = excluded.size, modified = excluded.modified, "
          "original_size = excluded.original_size, original_modified = excluded.original_modified, "
          "hash = excluded.hash, original_hash = excluded.original_hash, loads = excluded.loads, "
          "translated = excluded.translated, translatable = excluded.translatable, looked_at = excluded.looked_at "
          "RETURNING id")),
      storeFiles_(db.prepare("UPDATE script SET size = ?2, modified = ?3, original_size = ?4, original_modified = ?5, "
                             "looked_at = ?6 WHERE id = ?1")),
      // A form made of the same original's side is the same form: it is not written again.
      storeForm_(db.prepare("INSERT INTO original_form (script, hash, form) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (script) DO UPDATE SET hash = excluded.hash, form = excluded.form "
                            "WHERE original_form.hash != excluded.hash")),
      dropForm_(db.prepare("DELETE FROM original_form WHERE script = ?1")),
      dropPhrases_(db.prepare("DELETE FROM phrase WHERE script = ?1")),
      storePhrase_(db.prepare("INSERT INTO phrase (script, phrase_index, kind, state, translatable, text, readable, "
                              "original) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")),
      updatePhrase_(db.prepare("UPDATE phrase SET kind = ?3, state = ?4, translatable = ?5, text = ?6, readable = ?7, "
                               "original = ?8 WHERE script = ?1 AND phrase_index = ?2")),
      record_(db.prepare("INSERT INTO history (time, script, phrase_index, before, after, source, file, line, "
                         "context) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")),
      claim_(db.prepare("UPDATE history SET source = ?6, file = ?7, line = ?8, context = ?9 WHERE id = "
                        "(SELECT max(id) FROM history WHERE script = ?1 AND phrase_index = ?2) "
                        "AND source = 'outside' AND before = ?3 AND after = ?4"))
{}

std::optional<StoredScript> IndexRows::stored(const std::string& name)
{
    findScript_.bindText(1, name);
    std::optional<StoredScript> found;
    if (findScript_.step()) {
        found = StoredScript{
            findScript_.integer(0),      {signatureColumns(findScript_, 1), signatureColumns(findScript_, 3)},
            findScript_.text(5),         findScript_.text(6),
            findScript_.integer(7) != 0, {size_t(findScript_.integer(8)), size_t(findScript_.integer(9))}};
    }
    findScript_.reset();
    return found;
}

IndexedScript IndexRows::indexed(const StoredScript& stored)
{
    IndexedScript script{stored.loads, {}, stored.progress};
    findPhrases_.bind(1, stored.id);
    while (findPhrases_.step()) {
        IndexedPhrase phrase{kindOfNumber(findPhrases_.integer(0)),
                             stateOfNumber(findPhrases_.integer(1)),
                             findPhrases_.integer(2) != 0,
                             findPhrases_.text(3),
                             {},
                             std::nullopt};
        // A null here means that the readable letters equal the text, as bindPhrase leaves them
        // out in that case.
        phrase.readable = findPhrases_.isNull(4) ? phrase.text : findPhrases_.text(4);
        if (!findPhrases_.isNull(5))
            phrase.original = findPhrases_.text(5);
        script.phrases.push_back(std::move(phrase));
    }
    findPhrases_.reset();
    return script;
}

// Gives the texts that the index holds now and the positions where a new row would differ. It is
// empty for a script new to the index or one that does not load now.
HeldPhrases IndexRows::held(const std::optional<StoredScript>& stored, const IndexedScript& indexed)
{
    HeldPhrases held;
    if (!stored || !indexed.loads)
        return held;
    // The rows held are compared where SQLite holds them: only their texts are copied.
    findPhrases_.bind(1, stored->id);
    for (size_t i = 0; findPhrases_.step(); ++i) {
        const std::string_view text = findPhrases_.view(3);
        held.texts.emplace_back(text);
        // A row beyond the end of the new phrases has nothing to be compared with, but its text is
        // still wanted for the history. With 5 rows held and 3 phrases now, `texts` has 5 entries
        // and `differ` names positions below 3 only.
        if (i >= indexed.phrases.size())
            continue;
        const IndexedPhrase& phrase = indexed.phrases[i];
        const bool same =
            findPhrases_.integer(0) == kindNumber(phrase.kind) &&
            findPhrases_.integer(1) == stateNumber(phrase.state) &&
            (findPhrases_.integer(2) != 0) == phrase.translatable && text == phrase.text &&
            (findPhrases_.isNull(4) ? text : findPhrases_.view(4)) == phrase.readable &&
            (findPhrases_.isNull(5) ? !phrase.original : phrase.original && findPhrases_.view(5) == *phrase.original);
        if (!same)
            held.differ.push_back(i);
    }
    findPhrases_.reset();
    return held;
}

void IndexRows::store(const std::string& name, const ScriptHashes& files, const IndexedScript& indexed,
                      const HeldPhrases& held)
{
    storeScript_.bindText(1, name);
    bindSignature(storeScript_, 2, files.files.script);
    bindSignature(storeScript_, 4, files.files.original);
    storeScript_.bindBlob(6, files.hash);
    if (files.originalHash)
        storeScript_.bindBlob(7, *files.originalHash);
    else
        storeScript_.bindNull(7);
    storeScript_.bind(8, indexed.loads)
        .bind(9, int64_t(indexed.progress.translated))
        .bind(10, int64_t(indexed.progress.translatable))
        .bind(11, files.files.lookedAt);
    // The returned row has to be read before the reset. If the step gives none, the id is 0, and
    // the check of the connection below keeps phrases from being written after an error.
    const int64_t id = storeScript_.step() ? storeScript_.integer(0) : 0;
    storeScript_.reset();
    // Without an original, its form goes too. A hash that comes without a form changes nothing in
    // that table, and a form is written only under a hash other than the stored one.
    if (!files.originalHash)
        dropForm_.bind(1, id).run();
    else if (files.originalForm)
        storeForm_.bind(1, id).bindBlob(2, *files.originalHash).bindBlob(3, *files.originalForm).run();
    // The phrases of a script that no longer loads stay as they were. When it loads again, held
    // finds them, and the changes made meanwhile can still be worked out.
    if (!indexed.loads || !db_.ok())
        return;
    storePhrases(id, indexed.phrases, held);
}

void IndexRows::storePhrases(int64_t id, const std::vector<IndexedPhrase>& phrases, const HeldPhrases& held)
{
    // A Save changes a few phrases of a script and keeps their number: those rows are
    // written, and the others, which the index's key orders, are left in place.
    if (held.texts.size() == phrases.size()) {
        for (const size_t i : held.differ)
            bindPhrase(updatePhrase_.bind(1, id).bind(2, int64_t(i)), phrases[i]).run();
        return;
    }
    // With another number of phrases, the positions may have shifted, so single updates would not
    // do and the rows are written afresh. A script new to the index comes this way as well, with
    // nothing to delete.
    dropPhrases_.bind(1, id).run();
    for (size_t i = 0; i < phrases.size(); ++i)
        bindPhrase(storePhrase_.bind(1, id).bind(2, int64_t(i)), phrases[i]).run();
}

// Renews the signatures and the time of the look but not the hashes or the phrases, so it fits
// only files whose contents are known to be what the index holds.
void IndexRows::storeFiles(int64_t id, const ScriptFiles& files)
{
    storeFiles_.bind(1, id);
    bindSignature(storeFiles_, 2, files.script);
    bindSignature(storeFiles_, 4, files.original);
    storeFiles_.bind(6, files.lookedAt).run();
}

// The texts are bound as blobs here and in claimOutside alike. SQLite never finds a blob equal to
// a text, so binding them differently in one place would keep claims from matching.
void IndexRows::record(const std::string& script, const PhraseChange& change, const ChangeSource& source,
                       const std::string& time)
{
    record_.bindText(1, time)
        .bindText(2, script)
        .bind(3, int64_t(change.index))
        .bindBlob(4, change.before)
        .bindBlob(5, change.after)
        .bindText(6, changeKindName(source.kind));
    if (source.kind == ChangeKind::Import)
        record_.bindText(7, source.file).bind(8, source.line).bindText(9, source.context);
    record_.run();
}

// Gives a change already recorded as made outside its real source instead of recording it twice.
// Only the phrase's newest entry can be claimed: after A to B and then B to C, a claim of A to B
// finds nothing and the result is false.
bool IndexRows::claimOutside(const std::string& script, const PhraseChange& change, const ChangeSource& source)
{
    claim_.bindText(1, script)
        .bind(2, int64_t(change.index))
        .bindBlob(3, change.before)
        .bindBlob(4, change.after)
        .bindText(6, changeKindName(source.kind));
    if (source.kind == ChangeKind::Import)
        claim_.bindText(7, source.file).bind(8, source.line).bindText(9, source.context);
    (void)claim_.step();
    claim_.reset();
    // An update that matched no entry counts 0 rows, which is how a failed claim shows.
    return db_.changedRows() > 0;
}

size_t IndexRows::recordOutside(const std::string& name, const std::optional<StoredScript>& stored,
                                const HeldPhrases& held, const std::vector<std::string>& texts, const std::string& time)
{
    // A script new to the index has no earlier state to differ from. One that never loaded holds
    // no texts either, and without this test each of its phrases would be recorded as a change
    // once it loads. `held` has to date from before the new rows were stored.
    if (!stored || held.texts == texts || (!stored->loads && held.texts.empty()))
        return 0;
    const std::vector<PhraseChange> changes = phraseDifferences(held.texts, texts);
    for (const PhraseChange& change : changes)
        record(name, change, ChangeSource{}, time);
    return changes.size();
}

} // namespace velmora
