/*
 * Fills a temporary folder with paired scripts and makes it the working directory until the object
 * is destroyed. For each script the constructor feeds the same run of scenes to two builders, one
 * in the game's font encoding for orig/ and one in Windows-1251, partly in English, for old/. The
 * size of the game's image alone decides when a script is long enough, so both files hold the same
 * number of scenes and phrases. Files are written by relative path, so the change of directory has
 * to come before the first write.
 */
#include "whole_game.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/scratch_folder.h"
#include "support/script_builder.h"

namespace velmora {

namespace {

using testing::ScriptBuilder;

QString scratchTemplate()
{
    const QFileInfo shm("/dev/shm");
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + "/velmora-whole-game-XXXXXX";
}

// The commands that set a staged scene: pictures, animations, switches and music.
void addStaging(ScriptBuilder& builder, int scene)
{
    for (uint8_t step = 0; step < 20; ++step) {
        // The remainder keeps the number to two digits at most: scene 7 at step 3 names bg7_3.bmp,
        // and so does scene 107.
        const std::string picture = "bg" + std::to_string(scene % 100) + "_" + std::to_string(step) + ".bmp";
        // The product is an int, so it needs the cast inside the braces; it runs from 0 to 152 and
        // would wrap from step 32 on.
        builder.bytes({0x13, 0x03, 0x00, 0x00, 0x00, uint8_t(step * 8), 0x20})
            .name(picture)
            .bytes({0x15, 0x01, uint8_t(step % 4), 0x00, 0x10, 0x30})
            .name("anim" + std::to_string(step) + ".ani")
            .bytes({0x15, 0x03, uint8_t(step % 4), 0x0C, 0x03, step, 0x01, 0x0B, 0x07, step, 0x02, 0x03})
            .bytes({0x06, uint8_t(scene), 0x18, 0x02});
    }
}

// A staged scene: three phrases of three full lines after the commands that set it,
// and a jump back to its start.
void addStagedScene(ScriptBuilder& builder, int script, int scene, bool asGame)
{
    // Script 4, scene 12 gives "4.12", so the first phrase differs from scene to scene while the
    // other two repeat.
    const std::string number = std::to_string(script) + "." + std::to_string(scene);
    const bool translated = !asGame && scene % 3 == 0;
    const auto letters = [asGame](const std::string& utf8) {
        return asGame ? testing::gameFontText(utf8) : testing::windows1251Text(utf8);
    };
    const std::string first =
        translated ? "Kai: Hello, traveller " + number +
                         ". The road along the river was long,\nand the rain "
                         "did not stop for a single hour of the way.\nSit by the fire and tell me where you come from."
                   : letters("Кай: Здравствуй, путник " + number +
                             ". Дорога вдоль реки была длинной,\nи дождь не "
                             "стихал ни на один час пути.\nСадись к огню и расскажи, откуда ты идёшь.");
    const std::string here = "scene" + std::to_string(scene);
    builder.label(here);
    addStaging(builder, scene);
    // The benchmark's repeatedPhrases() holds the second and third phrases word for word, and its
    // import entries number them 3 * scene + 1 and + 2 (7 and 8 in scene 2), so their words and
    // order must change in both places.
    builder
        .text(first + "\x01" +
              letters("Путник: Да, очень. Я шёл три дня от самых гор,\nи ни одна деревня не открыла мне ворот.\n"
                      "Спасибо тебе за огонь и за хлеб.") +
              "\x01" +
              letters("ВЫ УСТАЛИ. ОГОНЬ ГОРИТ РОВНО, И ДОЖДЬ СТУЧИТ ПО КРЫШЕ.\nНОЧЬ БУДЕТ ДОЛГОЙ.\nУТРОМ "
                      "ДОРОГА ПРОДОЛЖИТСЯ."))
        .bytes({0x00, 0x0B, 0x36})
        .address(here);
}

// A short scene: a picture, three phrases, a jump back to its start.
void addShortScene(ScriptBuilder& builder, int script, int scene, bool asGame)
{
    const std::string number = std::to_string(script) + "." + std::to_string(scene);
    const bool translated = !asGame && scene % 3 == 0;
    const auto letters = [asGame](const std::string& utf8) {
        return asGame ? testing::gameFontText(utf8) : testing::windows1251Text(utf8);
    };
    const std::string first = translated ? "Kai: Hello, traveller " + number + ".\nWas the road long?"
                                         : letters("Кай: Здравствуй, путник " + number + ".\nДорога была длинной?");
    const std::string here = "scene" + std::to_string(scene);
    // The byte wraps after 255 (scene 300 writes 44), but the label keeps the full number and
    // stays unique within the script.
    builder.label(here)
        .bytes({0x06, uint8_t(scene)})
        .text(first + "\x01" + letters("Путник: Да, очень.") + "\x01" + letters("ВЫ УСТАЛИ"))
        .bytes({0x00, 0x0B, 0x36})
        .address(here);
}

} // namespace

WholeGame::WholeGame(int scripts, Scenes scenes)
    : folder_(scratchTemplate()), previous_(QDir::currentPath()), scripts_(scripts)
{
    const QDir root(folder_.path());
    // The directory is changed last, so a failure here leaves the process where it was.
    if (!folder_.isValid() || !root.mkdir("old") || !root.mkdir("orig") || !QDir::setCurrent(folder_.path()))
        throw std::runtime_error("cannot make the whole game's workspace");
    const auto addScene = scenes == Scenes::Staged ? addStagedScene : addShortScene;
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The target size wraps within an 18 KB range: script 0 aims at 40,960 bytes, script 1 at
    // 48,879, script 3 at 46,285.
    for (int n = 0; n < scripts; ++n) {
        // 40 KB to 58 KB, spread over the scripts; the last scenes added may pass it a little.
        const size_t size = 40 * 1024 + size_t(n) * 7919 % (18 * 1024);
        ScriptBuilder game, translated;
        std::vector<uint8_t> image;
        // The image is empty at first and changes only when built, so short scenes come in whole
        // groups of 16.
        for (int scene = 0; image.size() < size; ++scene) {
            addScene(game, n, scene, true);
            addScene(translated, n, scene, false);
            // Counted once for both files; LoadEveryScriptOnce compares its own count with this
            // total.
            phrases_ += 3;
            if (scenes == Scenes::Staged || scene % 16 == 15)
                image = game.build();
        }
        const std::string name = "script" + std::to_string(n) + ".ovl";
        const std::vector<uint8_t> old = translated.build();
        testing::writeFile("orig/" + name, game.build());
        testing::writeFile("old/" + name, old);
        // Dated after both writes, since writing sets the time anew.
        for (const std::string& path : {"orig/" + name, "old/" + name})
            std::filesystem::last_write_time(path, written);
        bytes_ += old.size();
    }
}

WholeGame::~WholeGame()
{
    // Runs before folder_ is destroyed, so the process has left the folder when it is removed.
    QDir::setCurrent(previous_);
}

} // namespace velmora
