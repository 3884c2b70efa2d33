/*
 * Builds the demo scripts in memory, byte by byte, so that the committed files can be made again
 * and compared. Three go through ScriptBuilder, which mixes raw command bytes with names, text,
 * labels and addresses; the notes are plain bytes without it. In the built scripts a 0x00 follows
 * every run of text and closes it. demoScripts pairs the results with their file names, and
 * demoScript picks one from that list. Any change to the bytes here calls for writing the
 * committed files anew.
 */
#include "support/demo_scripts.h"

#include "support/script_builder.h"

namespace velmora::testing {

namespace {

// Text of a run as the game holds it.
std::string say(std::string_view utf8)
{
    // Only wording goes through here. Separators such as 0x01 and 0x0D are added outside the call,
    // so they reach the script as the very bytes written.
    return gameFontText(utf8);
}

MenuItem item(uint8_t number, std::string_view utf8)
{
    return {number, gameFontText(utf8)};
}

std::vector<uint8_t> intro()
{
    // Two of the runs hold two phrases each, split by 0x01, while the line break inside a phrase
    // only parts its lines. The script has no menu, and its closing name is that of the crossroads
    // script.
    return ScriptBuilder()
        .bytes({0x13, 0x04, 0x00, 0x00})
        .name("forest_bg")
        .bytes({0x06, 0x03})
        .bytes({0x15, 0x01, 0x01, 0x00, 0x40, 0x30})
        .name("mira_idle")
        .bytes({0x15, 0x03, 0x01})
        .text(say("Мира: Ты всё-таки пришёл.\nЯ ждала тебя с самого утра.") + "\x01" +
              say("Кай: Прости, дорога была длинной.\nВ лесу я сбился с пути."))
        .bytes({0x00, 0x08})
        .text(say("Мира: Пойдём скорее, нас ждут у перекрёстка."))
        .bytes({0x00, 0x15, 0x04, 0x16, 0x02, 0x01})
        .text(say("Кай: Постой! Что это за свет над рекой?") + "\x01" + say("Мира: Не знаю. Лучше не смотреть."))
        .bytes({0x00, 0x04})
        .name("crossroads")
        .build();
}

std::vector<uint8_t> crossroads()
{
    // The six items are numbered straight through the three lists, 1 to 3, 4 to 5 and 6, rather
    // than from 1 in each. Addresses are given by label name and may come before the label:
    // "forest" is used twice before it is placed, so its address can be settled only once the
    // later parts are known. A name used in address or addressList needs a label of the same
    // spelling in this script.
    return ScriptBuilder()
        .menu({
            {item(1, "Пойти в лес"), item(2, "Вернуться в деревню"), item(3, "Ждать до вечера")},
            {item(4, "Спросить о дороге"), item(5, "Промолчать")},
            {item(6, "Уйти")},
        })
        .bytes({0x13, 0x04, 0x00, 0x00})
        .name("crossroads_bg")
        .bytes({0x12, 0x02, 0x01, 0x12, 0x05, 0x01, 0x02, 0x0B, 0x05, 0x03, 0x01})
        .text(say("Кай: Куда теперь?"))
        .bytes({0x00, 0x0B, 0x0A, 0x10})
        .bytes({0x0B, 0x32, 0x10})
        .address("forest")
        .bytes({0x0B, 0x33, 0x11})
        .address("village")
        .bytes({0x0B, 0x34, 0x12})
        .address("wait")
        .bytes({0x09})
        .addressList({"forest", "village", "wait"})
        .label("forest")
        .text(say("Лес встретил их тишиной.\nДаже птицы молчали."))
        .bytes({0x00, 0x0B, 0x39, 0x01})
        .addressList({"village", "ending"})
        .bytes({0x0B, 0x36})
        .address("ending")
        .label("village")
        .bytes({0x13, 0x04, 0x00, 0x00})
        .name("village_bg")
        .text(say("В деревне горели огни.\nКто-то пел у колодца."))
        .bytes({0x00, 0x12, 0x01, 0x01, 0x12, 0x04, 0x01, 0x02, 0x0B, 0x36})
        .address("ending")
        .label("wait")
        .text(say("Они ждали до темноты, но никто не пришёл."))
        .bytes({0x00, 0x10})
        .label("ending")
        .text(say("Конец первой главы."))
        .bytes({0x00, 0x0F})
        .build();
}

// Every command and sub-code of the set, each at least once.
std::vector<uint8_t> commands()
{
    // A test walks the demo scripts and fails for any listed command that none of them uses, so a
    // new row in the command table needs its bytes here or in another script. The walk steps from
    // one command to the next by decoded length: one operand byte too few or too many makes it
    // read everything after that at the wrong place.
    return ScriptBuilder()
        .bytes({0x00, 0x02, 0x03, 0x05, 0x01})
        .bytes({0x13, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05})
        .name("title")
        .bytes({0x13, 0x03, 0x00, 0x00, 0x00, 0x20, 0x18})
        .name("lamp")
        .bytes({0x13, 0x04, 0x00, 0x00})
        .name("hall_bg")
        .bytes({0x13, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00})
        .bytes({0x13, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00})
        .bytes({0x13, 0x10, 0x13, 0x0F})
        .bytes({0x06, 0x01, 0x07, 0x02})
        .text(say("Смотритель: Здесь собраны все команды сценария."))
        .bytes({0x00, 0x0B, 0x01, 0x01, 0x02, 0x0B, 0x02, 0x01, 0x02})
        .bytes({0x0B, 0x05, 0x0A, 0x01, 0x0B, 0x05, 0x2C, 0x00})
        .bytes({0x0B, 0x06, 0x01, 0x02, 0x03, 0x0B, 0x07, 0x01, 0x02, 0x03, 0x0B, 0x08, 0x01, 0x02, 0x03})
        .bytes({0x0B, 0x0A, 0x05})
        .bytes({0x0B, 0x0B, 0x04, 0x01, 0x02, 0x03, 0x04, 0x0B, 0x0C, 0x03, 0x07, 0x08, 0x09})
        .bytes({0x0B, 0x14, 0x06, 0x01})
        .bytes({0x0C, 0x01, 0x03, 0x04, 0x0C, 0x02, 0x03, 0x04, 0x0C, 0x03, 0x03, 0x01})
        .bytes({0x12, 0x01, 0x02, 0x12, 0x02, 0x02, 0x12, 0x04, 0x02, 0x01, 0x12, 0x05, 0x02, 0x01})
        .bytes({0x14, 0x01, 0x04, 0x0B, 0x36, 0x41, 0xFF}) // four carried bytes that look like commands
        .bytes({0x14, 0x03, 0x02})
        .bytes({0x15, 0x01, 0x02, 0x00, 0x10, 0x20})
        .name("torch")
        .bytes({0x15, 0x03, 0x02, 0x15, 0x05, 0x15, 0x04})
        .bytes({0x16, 0x01, 0x17, 0x02, 0x18, 0x03, 0x08})
        .text(say("Смотритель: Эта фраза идёт после ожидания.") + "\x01" + say("А эта уже нет."))
        .bytes({0x00, 0x0B, 0x32, 0x01})
        .address("switches")
        .bytes({0x0B, 0x33, 0x02})
        .address("switches")
        .bytes({0x0B, 0x34, 0x03})
        .address("return")
        .bytes({0x09})
        .addressList({"switches", "return"})
        .label("switches")
        .bytes({0x0B, 0x39, 0x04})
        .addressList({"return", "end"})
        .bytes({0x0B, 0x36})
        .address("return")
        .label("return")
        .bytes({0xFF})
        .text(say("Смотритель: Вот и всё. Удачи с переводом!"))
        .bytes({0x00, 0x10})
        .label("end")
        .bytes({0x0F, 0x04})
        .name("intro")
        .build();
}

// Translator's notes: a raw text file, lines closed by control bytes.
std::vector<uint8_t> notes()
{
    // Every note, the last included, is closed by 0x0D. The second has a line break inside, which
    // doesn't close it, so there are three notes and not four.
    const std::string text = say("Заметки переводчика") + "\x0D" +
                             say("Глава 1: лес и деревня.\nПроверить имена Мира и Кай.") + "\x0D" +
                             say("Глава 2: перекрёсток, шесть пунктов меню.") + "\x0D";
    return bytesOf(text);
}

} // namespace

std::vector<DemoScript> demoScripts()
{
    return {
        {"intro.ovl", intro()},
        {"crossroads.ovl", crossroads()},
        {"commands.ovl", commands()},
        {"notes.ovl", notes()},
    };
}

std::vector<uint8_t> demoScript(std::string_view fileName)
{
    // All four scripts are built on each call, even to find one. The list is a temporary that
    // lives until the loop ends, so the bytes can be moved out of it instead of copied.
    for (DemoScript& script : demoScripts()) {
        if (script.fileName == fileName)
            return std::move(script.bytes);
    }
    // An unknown name gives no error, only empty bytes, so a misspelt name shows up first where
    // the caller uses them.
    return {};
}

} // namespace velmora::testing
