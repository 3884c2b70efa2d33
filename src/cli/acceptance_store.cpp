/*
 * Opens the acceptances of a workspace and lays out the check table in columns.
 */
#include "cli/acceptance_store.h"

#include "session/phrase_checks.h"

namespace velmora {

ProjectAcceptances workspaceAcceptances(const WorkspaceFolder& folder)
{
    return ProjectAcceptances(ProjectOptions{.folder = folder});
}

std::string checkListText()
{
    std::string text;
    for (const CheckRow& row : phraseCheckTable()) {
        std::string id(row.id);
        // Padding to at least 17 lets a longer id keep its full length instead of being cut.
        id.resize(std::max<size_t>(id.size(), 17), ' ');
        std::string severity(severityName(row.severity));
        severity.resize(9, ' ');
        text += "  " + id + severity + std::string(row.message) + "\n";
    }
    return text;
}

} // namespace velmora
