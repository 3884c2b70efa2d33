/*
 * Stores accepted check warnings in the acceptance table of velmora.db and reads them back, for
 * one script or for the whole table in one query. Every call goes through withProject, which may
 * run the work a second time on a new database, so both readers empty their result before they
 * fill it. A read hands back no outcome of its own; only the message about a lost history is kept
 * for the caller.
 */
#include "project/project_acceptances.h"

#include "project/project_connection.h"

namespace velmora {

std::optional<FileError> ProjectAcceptances::accept(const CheckAcceptance& acceptance)
{
    const ProjectOutcome outcome = withProject(ProjectAccess::Write, options_, [&](SqliteConnection& db) {
        db.begin();
        // The key is script, phrase and check, so accepting the same warning again replaces the
        // stored text instead of adding a row.
        db.prepare("INSERT OR REPLACE INTO acceptance (script, phrase_index, check_id, text) VALUES (?1, ?2, ?3, ?4)")
            .bindText(1, acceptance.script)
            .bind(2, int64_t(acceptance.index))
            .bindText(3, acceptance.check)
            .bindBlob(4, acceptance.text)
            .run();
        (void)db.commit();
    });
    if (outcome.done())
        return std::nullopt;
    return FileError{std::string(ProjectDatabaseName), outcome.reason};
}

AcceptedChecks ProjectAcceptances::accepted(std::string_view script) const
{
    AcceptedChecks accepted;
    const ProjectOutcome outcome = withProject(ProjectAccess::Read, options_, [&](SqliteConnection& db) {
        accepted.clear();
        SqliteStatement rows = db.prepare("SELECT phrase_index, check_id, text FROM acceptance WHERE script = ?1");
        rows.bindText(1, script);
        while (rows.step())
            accepted.insert({std::string(script), size_t(rows.integer(0)), rows.text(1), rows.text(2)});
    });
    // Assigned only when set, so that a later read that goes well does not erase an earlier read's
    // message.
    if (outcome.historyLost)
        historyLost_ = outcome.historyLost;
    return accepted;
}

std::map<std::string, AcceptedChecks, std::less<>> ProjectAcceptances::acceptedByScript() const
{
    std::map<std::string, AcceptedChecks, std::less<>> byScript;
    const ProjectOutcome outcome = withProject(ProjectAccess::Read, options_, [&](SqliteConnection& db) {
        byScript.clear();
        SqliteStatement rows = db.prepare("SELECT script, phrase_index, check_id, text FROM acceptance");
        while (rows.step()) {
            std::string script = rows.text(0);
            byScript[script].insert({script, size_t(rows.integer(1)), rows.text(2), rows.text(3)});
        }
    });
    if (outcome.historyLost)
        historyLost_ = outcome.historyLost;
    return byScript;
}

} // namespace velmora
