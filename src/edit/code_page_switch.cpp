#include "edit/code_page_switch.h"

#include "format/game_text.h"

namespace velmora {

bool SwitchCodePage(Workspace& workspace)
{
    if (workspace.Entries.empty())
        return false;
    // The prefix's characters lie outside the font codes, so it comes through as it was.
    for (std::string& entry : workspace.Entries)
        entry = DecodeGameText(entry);
    return true;
}

} // namespace velmora
