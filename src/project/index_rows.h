#pragma once

// The rows of velmora.db that belong to one script, read and written inside the
// caller's transaction through statements prepared once per connection: the script's
// row (its files' signatures and hashes, its counts), its phrases' rows and the
// records of its history.

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "project/file_signature.h"
#include "project/indexed_script.h"
#include "project/recorded_change.h"
#include "project/sqlite_connection.h"

namespace velmora {

// The numbers the phrase table stores for a phrase's kind and state
// (project_schema.cpp lists them); an unknown number reads as a dialogue phrase, or
// as unknown.
[[nodiscard]] int64_t kindNumber(PhraseKind kind);
[[nodiscard]] int64_t stateNumber(PhraseState state);
[[nodiscard]] PhraseKind kindOfNumber(int64_t number);
[[nodiscard]] PhraseState stateOfNumber(int64_t number);

// old/NAME and orig/NAME as the file system tells them, without reading them.
struct ScriptFiles {
    std::optional<FileSignature> script;
    std::optional<FileSignature> original;
    int64_t lookedAt = 0; // when the signatures were taken: nanoseconds since the epoch

    // `now` shows the same signatures, and these files had been left alone for a while
    // when they were looked at: a file written again within the tick of the file
    // system's clock that wrote it before keeps its time, and one of the same size
    // would pass unseen. A file looked at too soon after its write is read again.
    [[nodiscard]] bool unchangedIn(const ScriptFiles& now) const;
    // The same of the original alone.
    [[nodiscard]] bool originalUnchangedIn(const ScriptFiles& now) const;
    // Whether outdated marks stood beside the original when its signature was taken.
    [[nodiscard]] bool originalHadMarks() const;
};

// old/ and orig/ of the workspace, each opened once for the signatures of its files;
// an original's signature takes in its outdated marks in orig/previous/.
class WorkspaceFiles {
public:
    explicit WorkspaceFiles(const WorkspaceFolder& workspace);
    [[nodiscard]] ScriptFiles of(const std::string& name) const;
    [[nodiscard]] const WorkspaceFolder& workspace() const { return workspace_; }

private:
    WorkspaceFolder workspace_;
    FolderSignatures old_;
    FolderSignatures orig_;
    FolderSignatures previous_; // the outdated marks, part of the original's signature
};

// What the index keeps of a script's files beside its rows: their signatures, and the
// hashes of their bytes.
struct ScriptHashes {
    ScriptFiles files;
    std::string hash;
    std::optional<std::string> originalHash; // none without a readable original
    // The original as worked out with these rows (original_form.h), for the index to
    // keep; none when the rows were worked out without it.
    std::optional<std::string> originalForm;
};

struct ScriptRows;

// The script read now: the files' signatures taken before their bytes were read, so
// that a write between the two shows as a change at the next refresh.
struct ScriptOnDisk {
    ScriptFiles files;
    std::vector<uint8_t> image;
    std::string hash;
    std::optional<std::vector<uint8_t>> originalImage;
    // Its outdated marks' file (orig/previous/NAME.json), empty without one.
    std::vector<uint8_t> marksImage;
    // Of the original and its marks together: a translation outdated or settled is a
    // change of the original's side. Empty without an original.
    std::string originalHash;

    // The rows as the session works them out from these bytes.
    [[nodiscard]] IndexedScript index() const;
    [[nodiscard]] ScriptHashes hashes() const;
    // Both, with the original worked out for the index to keep.
    [[nodiscard]] ScriptRows rows() const;
};

// Nothing when old/NAME cannot be read (missing, no permission, no script's size).
[[nodiscard]] std::optional<ScriptOnDisk> readScriptOnDisk(const WorkspaceFiles& files, const std::string& name);

// Each script of old/ that can be read, by name, with its rows as the index would hold
// them, worked out from its files: for a reader of the index when velmora.db cannot
// serve, since the files are the truth.
void forEachScriptOnDisk(const WorkspaceFolder& workspace,
                         const std::function<void(const std::string& name, const IndexedScript& rows)>& take);

// A script's rows with the files they were worked out from.
struct ScriptRows {
    ScriptHashes files;
    IndexedScript indexed;
};

// What the index held of an original's side when its kept form was read: the
// signatures it was indexed with and the hash of orig/NAME with its outdated marks.
struct IndexedOriginal {
    ScriptFiles files;
    std::string hash;
};

// The rows of a script of old/ that this thread has just saved, worked out from what
// it holds rather than from its files read and loaded again: `saved` is the script as
// the Save loaded it back, `original` its original as read before the Save, and
// `indexed` what the index held of it when it was read from there. The original's
// side is read again only where its files changed since (the Save may have kept the
// original or settled outdated marks); an original kept by the Save itself is loaded
// from those bytes.
[[nodiscard]] ScriptRows savedScriptRows(const WorkspaceFolder& workspace, const std::string& name,
                                         const Workspace& saved, std::optional<ScriptOriginal> original,
                                         const std::optional<IndexedOriginal>& indexed);

struct StoredScript {
    int64_t id = 0;
    ScriptFiles files;
    std::string hash;
    std::string originalHash;
    bool loads = false;
    TranslationProgress progress;
};

// How the history writes a time: ISO 8601 in UTC, to the second ("2025-03-01T10:00:00Z").
[[nodiscard]] std::string historyTime(const QDateTime& time);

// The phrase rows the index holds for a script, read once before they are written
// again: their texts, against which changes made outside are found, and which of
// them differ from the rows about to be stored.
struct HeldPhrases {
    std::vector<std::string> texts;
    std::vector<size_t> differ;
};

class IndexRows {
public:
    explicit IndexRows(SqliteConnection& db);

    [[nodiscard]] std::optional<StoredScript> stored(const std::string& name);
    // The script's rows as stored.
    [[nodiscard]] IndexedScript indexed(const StoredScript& stored);
    // The phrase rows held for `stored`, against those `indexed` has; none when
    // nothing is stored or the script does not load, whose rows are kept as they are.
    [[nodiscard]] HeldPhrases held(const std::optional<StoredScript>& stored, const IndexedScript& indexed);
    // The script's row and its phrases' rows as `indexed` has them, `held` read
    // before. A script that does not load keeps the phrase rows it had, so that once
    // it loads again only what really changed is found changed. Where the script has
    // as many phrases as the index held, only the rows that differ are written.
    void store(const std::string& name, const ScriptHashes& files, const IndexedScript& indexed,
               const HeldPhrases& held);
    // The files changed but their bytes did not: only their signatures.
    void storeFiles(int64_t id, const ScriptFiles& files);
    void record(const std::string& script, const PhraseChange& change, const ChangeSource& source,
                const std::string& time);
    // The phrase's last record is this change, found as `outside` by a refresh that
    // came between the Save and its record: it takes `source`. True when it did.
    [[nodiscard]] bool claimOutside(const std::string& script, const PhraseChange& change, const ChangeSource& source);
    // Each change that takes the held texts to `texts`, recorded as `outside`;
    // returns how many. Nothing is compared while the index has no phrases of the
    // script to compare against (a script never indexed, or never loaded).
    size_t recordOutside(const std::string& name, const std::optional<StoredScript>& stored, const HeldPhrases& held,
                         const std::vector<std::string>& texts, const std::string& time);

private:
    void storePhrases(int64_t id, const std::vector<IndexedPhrase>& phrases, const HeldPhrases& held);

    SqliteConnection& db_;
    SqliteStatement findScript_;
    SqliteStatement findPhrases_;
    SqliteStatement storeScript_;
    SqliteStatement storeFiles_;
    SqliteStatement storeForm_;
    SqliteStatement dropForm_;
    SqliteStatement dropPhrases_;
    SqliteStatement storePhrase_;
    SqliteStatement updatePhrase_;
    SqliteStatement record_;
    SqliteStatement claim_;
};

} // namespace velmora
