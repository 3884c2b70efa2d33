#pragma once

// A whole game's workspace for the benchmarks: 1,000 scripts of 40 to 60 KB in old/,
// each with its original as the game has it in orig/, made by the tests' script
// builder. Each script is a run of scenes of three phrases; old/ holds them after RUS,
// with every third scene's first phrase translated. The folder is on tmpfs
// (/dev/shm) when there is one, so that a benchmark measures the work and not the
// disk, and it is the working directory while the object lives.

#include <QString>
#include <QTemporaryDir>

#include <cstddef>

namespace velmora {

class WholeGame {
public:
    explicit WholeGame(int scripts = 1000);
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
