#include "session/phrase_kind.h"

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "workspace/script_letters.h"

namespace velmora {

PhraseKind phraseKindOf(const Workspace& ws, size_t index)
{
    if (ws.IsRaw)
        return PhraseKind::TextLine;
    if (isMenuText(ws, index))
        return PhraseKind::MenuItem;
    return isNoCleanEntry(ws.Entries[index]) ? PhraseKind::AfterNoClean : PhraseKind::Dialogue;
}

std::string_view kindName(PhraseKind kind)
{
    switch (kind) {
    case PhraseKind::Dialogue:
        return "dialogue phrase";
    case PhraseKind::AfterNoClean:
        return "dialogue phrase after wait_nocleen";
    case PhraseKind::MenuItem:
        return "menu item";
    case PhraseKind::TextLine:
        return "text line";
    }
    return {};
}

int maxLinesOf(PhraseKind kind)
{
    return holdsLines(kind) ? MaxPhraseLines : 1;
}

std::string limitText(PhraseKind kind)
{
    const std::string length = std::to_string(MaxLineLength);
    if (!holdsLines(kind))
        return "1 line of at most " + length + " characters";
    return "at most " + std::to_string(MaxPhraseLines) + " lines of at most " + length + " characters";
}

} // namespace velmora
