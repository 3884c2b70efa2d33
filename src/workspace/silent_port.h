#pragma once

// A window port that keeps nothing: for a walk whose outcome is all that matters (the
// commit rule's trial load, the benchmarks).

#include "workspace/window_port.h"

namespace velmora {

class SilentPort : public WindowPort {
public:
    void clearLog() override {}
    void appendLog(std::string_view) override {}
    void showMessage(std::string_view) override {}
    bool confirm(std::string_view) override { return true; }
    SaveChoice askToSave(std::string_view) override { return SaveChoice::Cancel; }
    void setGauge(int) override {}
    void showStatus(std::string_view) override {}
    void phraseListChanged() override {}
    [[nodiscard]] bool keepsLog() const override { return false; }
};

} // namespace velmora
