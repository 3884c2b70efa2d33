/*
 * Takes a phrase argument apart into script and index, and turns game text into what a terminal
 * can show on one line.
 */
#include "cli/phrase_argument.h"

#include <algorithm>

#include "format/game_text.h"
#include "format/windows1251.h"

namespace velmora {

PhraseArgument phraseArgument(const QString& argument)
{
    const qsizetype colon = argument.lastIndexOf(QChar(':'));
    const QString rest = colon < 0 ? QString() : argument.sliced(colon + 1);
    bool number = !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
    // toULongLong clears `number` when the digits do not fit, and the whole argument is then the
    // script's name, as without an index. "a:b:12" gives "a:b" and 12; "a:b" and "a:" stay whole.
    const qulonglong index = number ? rest.toULongLong(&number) : 0;
    if (!number)
        return {argument.toLocal8Bit().toStdString(), std::nullopt};
    return {argument.first(colon).toLocal8Bit().toStdString(), size_t(index)};
}

std::string terminalText(std::string_view readable)
{
    std::string lines(readable);
    std::replace(lines.begin(), lines.end(), LineSeparator, '\n');
    std::string shown;
    // Going byte by byte is enough: in UTF-8 no byte of a longer character equals '\n'.
    for (char c : windows1251ToUtf8(lines))
        shown += c == '\n' ? std::string("\u21B5") : std::string(1, c);
    return shown;
}

} // namespace velmora
