#pragma once

// The one narrow way in which the walkers reach a window: the log pane, a message
// box (and a question), the progress gauge, a status line and a repaint of the phrase list. The editor's windows,
// the command-line tool and the tests each give their own.

#include <string_view>

namespace velmora {

// The answers to the question asked before a step would lose unsaved changes.
enum class SaveChoice {
    Save,    // save them, then take the step
    Discard, // drop them and take the step
    Cancel,  // keep them and leave the step undone
};

class WindowPort {
public:
    virtual ~WindowPort() = default;

    // Lines and messages are 8-bit Windows-1251 text.
    virtual void clearLog() = 0;
    virtual void appendLog(std::string_view line) = 0;
    // A modal message box with one OK button; returns when it is closed.
    virtual void showMessage(std::string_view text) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool confirm(std::string_view question) = 0;
    // A modal question with Save, Discard and Cancel.
    virtual SaveChoice askToSave(std::string_view question) = 0;
    virtual void setGauge(int percent) = 0;
    // What a finished step did, in one line the window shows until the next one.
    virtual void showStatus(std::string_view line) = 0;
    // The phrase entries changed (added, replaced or cleared).
    virtual void phraseListChanged() = 0;
    // Someone reads the log's lines: a port that drops them spares the walks their
    // formatting.
    [[nodiscard]] virtual bool keepsLog() const { return true; }
};

} // namespace velmora
