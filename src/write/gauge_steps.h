#pragma once

// The progress gauge of a walk over a script. A walk asks after every step, but the
// gauge is recomputed only a few hundred times per file and told only when its
// percentage changes: a repaint per instruction would cost more than the walk.

#include <algorithm>
#include <cstddef>

#include "workspace/window_port.h"

namespace velmora {

class GaugeSteps {
public:
    GaugeSteps(WindowPort& port, size_t fileSize)
        : port_(port), fileSize_(fileSize), stride_(std::max<size_t>(1, fileSize / 256))
    {
        port_.setGauge(0);
    }

    void at(size_t readPos)
    {
        if (readPos < nextLook_ && readPos < fileSize_)
            return;
        nextLook_ = readPos + stride_;
        const int percent = gaugePercent(readPos, fileSize_);
        if (percent != shown_) {
            port_.setGauge(percent);
            shown_ = percent;
        }
    }

private:
    WindowPort& port_;
    size_t fileSize_;
    size_t stride_;
    size_t nextLook_ = 0;
    int shown_ = 0;
};

} // namespace velmora
