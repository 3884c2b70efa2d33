/*
 * Gives a script's original from the form kept in the database while the file's signature still
 * matches, and otherwise works it out from the file. Each read borrows a connection from the idle
 * list, queries it outside the lock and puts it back, so the mutex guards only the list and the
 * unavailable flag.
 */
#include "project/kept_originals.h"

#include "project/original_form.h"
#include "project/project_database.h"
#include "project/project_schema.h"
#include "project/sqlite_connection.h"
#include "session/outdated_marks.h"
#include "workspace/file_names.h"

namespace velmora {

struct KeptOriginals::Reader {
    explicit Reader(const std::string& path)
        : db(path, SqliteConnection::Mode::Existing, WindowBusyTimeoutMs),
          // The form counts only while it was made of the original the script's row names.
          find(db.prepare("SELECT s.original_size, s.original_modified, s.looked_at, f.form, s.original_hash "
                          "FROM script s "
                          "JOIN original_form f ON f.script = s.id AND f.hash = s.original_hash WHERE s.name = ?1"))
    {}

    // Declared before the statement, since members are built in this order and destroyed in
    // reverse: the statement is prepared on an open connection and goes before it closes.
    SqliteConnection db;
    SqliteStatement find;
};

KeptOriginals::KeptOriginals(const WorkspaceFolder& workspace) : files_(workspace) {}

KeptOriginals::~KeptOriginals() = default;

std::optional<ScriptOriginal> KeptOriginals::read(const std::string& name) const
{
    return readKept(name).original;
}

KeptOriginal KeptOriginals::readKept(const std::string& name) const
{
    std::unique_ptr<Reader> reader;
    {
        // Opening happens under the lock, so threads open connections one at a time. One failure
        // sets the flag for this object's lifetime, and later reads go to the files without trying
        // again.
        const std::lock_guard lock(mutex_);
        if (!unavailable_ && idle_.empty()) {
            auto opened = std::make_unique<Reader>(files_.workspace().path(ProjectDatabaseName));
            // Each form is read once: pages kept for a second read would only hold memory.
            opened->db.execute("PRAGMA cache_size = -256");
            // A database of another version may keep its originals otherwise.
            if (opened->db.ok() && opened->db.integer("PRAGMA user_version") == projectSchemaVersion())
                idle_.push_back(std::move(opened));
            else
                unavailable_ = true;
        }
        if (!idle_.empty()) {
            reader = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // A name that is not a plain file name skips the database, but the borrowed connection still
    // goes back below.
    KeptOriginal original = reader && isPlainFileName(name) ? kept(*reader, name) : KeptOriginal{};
    if (reader) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(reader));
    }
    if (original.original)
        return original;
    return {readOriginal(name, files_.workspace()), std::nullopt};
}

KeptOriginal KeptOriginals::kept(Reader& reader, const std::string& name) const
{
    reader.find.bindText(1, name);
    KeptOriginal original;
    ScriptFiles kept;
    if (reader.find.step() && !reader.find.isNull(0)) {
        kept.original = FileSignature{reader.find.integer(0), reader.find.integer(1)};
        kept.lookedAt = reader.find.integer(2);
        if (kept.originalUnchangedIn(files_.of(name))) {
            // A form that cannot be turned back into an original leaves this empty, and readKept
            // then falls back to the file.
            original.original = originalOfForm(reader.find.view(3));
            if (original.original)
                original.indexed = IndexedOriginal{kept, reader.find.text(4)};
        }
    }
    // The row's columns are read before this. SQLite refuses new bindings on a statement still in
    // the middle of its rows, so the next borrower needs it reset.
    reader.find.reset();
    // Without marks in the signature there is no file of them to read.
    if (original.original && kept.originalHadMarks())
        original.original->outdated = readOutdatedMarks(name, files_.workspace());
    return original;
}

} // namespace velmora
