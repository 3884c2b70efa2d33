#pragma once

// A whole game's workspace for the benchmarks: 1,000 scripts of 40 to 60 KB in old/,
// each with its original as the game has it in orig/, made by the tests' script
// builder. Each script is a run of scenes of three phrases; old/ holds them after RUS,
// with every third scene's first phrase translated. The folder is on tmpfs
// (/dev/shm) when there is one, so that a benchmark measures the work and not the
// disk, and it is the working directory while the object lives. Its files are dated an
// hour back, as a game copied in a while ago: the index reads a file written in the
// last seconds again at every look, in case it is still being written.
//
// Two forms of scene: short phrases after a single command (about 1.7 million phrases
// in the game, a phrase every 30 bytes), or staged, as the game's own scripts are:
// three phrases of three full lines after the pictures, animations, music and switches
// that set the scene (about 110,000 phrases, a phrase every 470 bytes).

#include <QString>
#include <QTemporaryDir>

#include <cstddef>

namespace velmora {

class WholeGame {
public:
    enum class Scenes { Short, Staged };

    explicit WholeGame(int scripts = 1000, Scenes scenes = Scenes::Short);
    ~WholeGame();
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    [[nodiscard]] QString path() const { return folder_.path(); }
    [[nodiscard]] int scripts() const { return scripts_; }
    [[nodiscard]] size_t phrases() const { return phrases_; }
    [[nodiscard]] size_t bytes() const { return bytes_; } // of old/

private:
    QTemporaryDir folder_;
    QString previous_;
    int scripts_ = 0;
    size_t phrases_ = 0;
    size_t bytes_ = 0;
};

} // namespace velmora
