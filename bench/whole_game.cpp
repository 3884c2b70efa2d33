#include "whole_game.h"

#include <QDir>
#include <QFileInfo>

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

// A scene: a picture, three phrases, a jump back to its start.
void addScene(ScriptBuilder& builder, int script, int scene, bool asGame)
{
    const std::string number = std::to_string(script) + "." + std::to_string(scene);
    const bool translated = !asGame && scene % 3 == 0;
    const auto letters = [asGame](const std::string& utf8) {
        return asGame ? testing::gameFontText(utf8) : testing::windows1251Text(utf8);
    };
    const std::string first = translated ? "Kai: Hello, traveller " + number + ".\nWas the road long?"
                                         : letters("Кай: Здравствуй, путник " + number + ".\nДорога была длинной?");
    const std::string here = "scene" + std::to_string(scene);
    builder.label(here)
        .bytes({0x06, uint8_t(scene)})
        .text(first + "\x01" + letters("Путник: Да, очень.") + "\x01" + letters("ВЫ УСТАЛИ"))
        .bytes({0x00, 0x0B, 0x36})
        .address(here);
}

} // namespace

WholeGame::WholeGame(int scripts) : folder_(scratchTemplate()), previous_(QDir::currentPath()), scripts_(scripts)
{
    const QDir root(folder_.path());
    if (!folder_.isValid() || !root.mkdir("old") || !root.mkdir("orig") || !QDir::setCurrent(folder_.path()))
        throw std::runtime_error("cannot make the whole game's workspace");
    for (int n = 0; n < scripts; ++n) {
        // 40 KB to 58 KB, spread over the scripts; the last scenes added may pass it a little.
        const size_t size = 40 * 1024 + size_t(n) * 7919 % (18 * 1024);
        ScriptBuilder game, translated;
        std::vector<uint8_t> image;
        for (int scene = 0; image.size() < size; ++scene) {
            addScene(game, n, scene, true);
            addScene(translated, n, scene, false);
            phrases_ += 3;
            if (scene % 16 == 15)
                image = game.build();
        }
        const std::string name = "script" + std::to_string(n) + ".ovl";
        const std::vector<uint8_t> old = translated.build();
        testing::writeFile("orig/" + name, game.build());
        testing::writeFile("old/" + name, old);
        bytes_ += old.size();
    }
}

WholeGame::~WholeGame()
{
    QDir::setCurrent(previous_);
}

} // namespace velmora
