#include "edit/code_page_switch.h"

#include <algorithm>

#include "format/game_text.h"
#include "workspace/script_letters.h"

namespace velmora {

size_t SwitchCodePage(Workspace& workspace)
{
    return SwitchCodePage(workspace, scriptLetters(workspace));
}

size_t SwitchCodePage(Workspace& workspace, const ScriptLetters& letters)
{
    size_t turned = 0;
    for (size_t i = 0; i < workspace.Entries.size(); ++i) {
        if (letters.phrases[i] != PhraseLetters::Font)
            continue;
        // The prefix's characters lie outside the font codes, so it comes through as it was.
        workspace.Entries[i] = DecodeGameText(workspace.Entries[i]);
        ++turned;
    }
    return turned;
}

bool holdsFontCodes(const Workspace& workspace)
{
    const std::vector<PhraseLetters> phrases = scriptLetters(workspace).phrases;
    return std::find(phrases.begin(), phrases.end(), PhraseLetters::Font) != phrases.end();
}

} // namespace velmora
