#pragma once

// A window port that keeps what it is told: for the command-line tool and the tests.

#include <string>
#include <vector>

#include "workspace/window_port.h"

namespace velmora {

class RecordingPort : public WindowPort {
public:
    void clearLog() override { log.clear(); }
    void appendLog(std::string_view line) override { log.emplace_back(line); }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    bool confirm(std::string_view question) override
    {
        questions.emplace_back(question);
        return answer;
    }
    SaveChoice askToSave(std::string_view question) override
    {
        questions.emplace_back(question);
        return saveChoice;
    }
    void setGauge(int percent) override
    {
        gauge = percent;
        ++gaugeSteps;
    }
    void showStatus(std::string_view line) override { statuses.emplace_back(line); }
    void phraseListChanged() override { ++listRepaints; }

    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> statuses;
    bool answer = true;                         // given to every Yes/No question
    SaveChoice saveChoice = SaveChoice::Cancel; // given to every question on unsaved changes
    int gauge = 0;
    int gaugeSteps = 0;
    int listRepaints = 0;
};

} // namespace velmora
