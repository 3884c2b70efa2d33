#pragma once

// The progress gauge of a walk that moves forward through a file. A walk asks after
// every step, so the percentage is worked out again only where it can change: a walk
// over a raw file steps byte by byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "workspace/window_port.h"

namespace velmora {

// ReadPos / FileSize as a percentage, rounded to the nearest, halves to even.
[[nodiscard]] int gaugePercent(size_t readPos, size_t fileSize);

enum class GaugePace {
    // The port is told after every step: the loader's gauge, which follows its log.
    EveryStep,
    // The port is told 0 at once and then only a new percentage, looked at a few
    // hundred times per file: Save and Generate, where a repaint per instruction
    // would cost more than the walk.
    OnChange,
};

class WalkGauge {
public:
    WalkGauge(WindowPort& port, size_t fileSize, GaugePace pace)
        : port_(port), fileSize_(fileSize), pace_(pace),
          stride_(pace == GaugePace::OnChange ? std::max<size_t>(1, fileSize / 256) : 0)
    {
        if (pace_ == GaugePace::OnChange)
            port_.setGauge(0);
    }

    void at(size_t readPos)
    {
        if (pace_ == GaugePace::EveryStep) {
            port_.setGauge(percentAt(readPos));
            return;
        }
        if (readPos < nextLook_ && readPos < fileSize_)
            return;
        nextLook_ = readPos + stride_;
        const int shown = percent_;
        if (percentAt(readPos) != shown)
            port_.setGauge(percent_);
    }

private:
    int percentAt(size_t readPos)
    {
        if (readPos >= recomputeAt_ || readPos < lastPos_) {
            percent_ = gaugePercent(readPos, fileSize_);
            // Below this position the rounded percentage cannot pass the one just found.
            recomputeAt_ = (uint64_t(2 * percent_ + 1) * fileSize_) / 200;
        }
        lastPos_ = readPos;
        return percent_;
    }

    WindowPort& port_;
    size_t fileSize_;
    GaugePace pace_;
    size_t stride_;
    size_t nextLook_ = 0;
    size_t recomputeAt_ = 0;
    size_t lastPos_ = 0;
    int percent_ = 0;
};

} // namespace velmora
