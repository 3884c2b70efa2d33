/*
 * Scans the phrases of every loadable script in one ordered read and keeps those whose readable
 * text or original contains the query. Query and texts go through the same folding, so one plain
 * substring search serves for all the options.
 */
#include "project/game_search.h"

#include "project/project_connection.h"

namespace velmora {

GameSearch findInGame(std::string_view query, SearchOptions options, size_t limit, const ProjectOptions& project)
{
    GameSearch search;
    if (query.empty())
        return search;
    const std::string needle = foldForSearch(query, options);
    search.outcome = withProject(ProjectAccess::Read, project, [&](SqliteConnection& db) {
        SqliteStatement phrases =
            db.prepare("SELECT script.name, phrase.phrase_index, phrase.text, phrase.readable, phrase.original "
                       "FROM phrase JOIN script ON script.id = phrase.script WHERE script.loads "
                       "ORDER BY script.name, phrase.phrase_index");
        while (phrases.step()) {
            // The text is stored apart from its readable letters only where they differ.
            const std::string_view text = phrases.view(phrases.isNull(3) ? 2 : 3);
            const bool holds =
                foldForSearch(text, options).find(needle) != std::string::npos ||
                (!phrases.isNull(4) && foldForSearch(phrases.view(4), options).find(needle) != std::string::npos);
            if (!holds)
                continue;
            // The limit is looked at only with a further match in hand, so `cut` means that one
            // more exists: with a limit of 2 and exactly 2 matches, the rows run out and it stays
            // false.
            if (search.found.size() == limit) {
                search.cut = true;
                break;
            }
            search.found.push_back({phrases.text(0), size_t(phrases.integer(1)), std::string(text)});
        }
    });
    return search;
}

} // namespace velmora
