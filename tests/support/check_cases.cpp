/*
 * Holds the translation checks' table and turns it into the two inputs a test needs: a script made
 * of the originals and the lines of one translation. Both follow the table's order, so a phrase of
 * the script and its case share an index. The table is in UTF-8; originals are converted to the
 * game's font codes and translations to Windows-1251 only when asked for.
 */
#include "support/check_cases.h"

#include <sstream>

#include "support/script_builder.h"

namespace velmora::testing {

// The table is built on the first call and lives until the program ends, so callers may keep
// references to its cases.
const std::vector<CheckCase>& checkCases()
{
    // The flag speaks only of the check named in the same row; another check may have its own view
    // of the pair. Many rows come in near pairs that mark a limit: a space in front is flagged,
    // but not when the original has one too. Numbers are held one way and by count: "10 на 10"
    // with one 10 left is flagged, while a 5 that the original lacks is not.
    static const std::vector<CheckCase> cases = {
        {"a space first", "leading-space", "Кай: Привет.", " Кай: Здравствуй.", true},
        {"a space first, as in the original", "leading-space", " Кай: Привет.", " Кай: Здравствуй.", false},
        {"no space first", "leading-space", "Кай: Привет.", "Кай: Здравствуй.", false},
        {"a space last", "trailing-space", "Мира: Пока.", "Мира: До встречи. ", true},
        {"a space last, as in the original", "trailing-space", "Мира: Пока. ", "Мира: До встречи. ", false},
        {"two spaces", "double-space", "Он ушёл. Она осталась.", "Он ушёл.  Она осталась.", true},
        {"two spaces, as in the original", "double-space", "Он ушёл.  Она осталась.", "Он ушел.  Она осталась.", false},
        {"... for .", "end-punctuation", "Подожди.", "Подожди...", true},
        {"! for ?", "end-punctuation", "Кто там?", "Кто там!", true},
        {"no end punctuation", "end-punctuation", "Конец.", "Конец главы", true},
        {"the same ?!", "end-punctuation", "Что?!", "Как?!", false},
        {"… read as ...", "end-punctuation", "Ну…", "Ладно...", false},
        {"a space after the full stop left aside", "end-punctuation", "Да.", "Ага. ", false},
        {"one line for two", "line-count", "Первая строка.\nВторая строка.", "Одна строка.", true},
        {"two lines for one", "line-count", "Одна строка.", "Первая.\nВторая.", true},
        {"two lines for two", "line-count", "А.\nБ.", "В.\nГ.", false},
        {"a word twice", "doubled-word", "Я не знаю.", "Я не не знаю.", true},
        {"a word twice in another case", "doubled-word", "Нет.", "Нет НЕТ.", true},
        {"a word twice on two lines", "doubled-word", "Мы ждали.\nДолго.", "Мы ждали\nждали долго.", true},
        {"doubled in the original too", "doubled-word", "Ха ха, смешно.", "Ха ха, забавно.", false},
        {"a comma between", "doubled-word", "Да, конечно.", "Да, да, конечно.", false},
        {"part of a hyphenated word", "doubled-word", "Кто-то пришёл.", "Что-то то ли стучит.", false},
        {"a number missing", "numbers", "Прошло 3 дня.", "Прошло три дня.", true},
        {"a number missing once of twice", "numbers", "Ставка 10 на 10.", "Ставка 10 на десять.", true},
        {"the number kept", "numbers", "Прошло 3 дня.", "Минуло 3 дня.", false},
        {"a number added", "numbers", "Ждём.", "Ждём 5 минут.", false},
        {"a bracket left open", "brackets", "Он (кажется) ушёл.", "Он (кажется ушёл.", true},
        {"a quote left open", "brackets", "Он сказал \"нет\".", "Он сказал \"нет.", true},
        {"open in the original too", "brackets", "Он (кажется ушёл.", "Он (видимо ушёл.", false},
        {"balanced", "brackets", "(Шёпотом) Иди.", "(Тихо) Иди.", false},
        {"a # the game draws as щ", "game-letters", "Щи номер один.", "Щи #1.", true},
        {"nothing the game draws otherwise", "game-letters", "Щи номер один.", "Щи номер 1.", false},
        {"no translation is outdated yet", "outdated", "Старый текст.", "Новый текст.", false},
    };
    return cases;
}

std::vector<uint8_t> checkCaseScript()
{
    ScriptBuilder builder;
    // The 0x00 after each original closes its run, so neighbouring cases don't flow into one
    // phrase. An original of two lines keeps its line break inside the one phrase.
    for (const CheckCase& c : checkCases())
        builder.text(gameFontText(c.original)).bytes({0x00});
    return builder.build();
}

std::vector<std::string> translationLines(const CheckCase& c)
{
    std::vector<std::string> lines;
    std::istringstream text(c.translation);
    // The split comes before the conversion, so each line is converted alone: "В.\nГ." gives two
    // lines. A line break at the very end would add no empty line, because getline stops there.
    for (std::string line; std::getline(text, line);)
        lines.push_back(windows1251Text(line));
    return lines;
}

} // namespace velmora::testing
