#pragma once

// The suggestions under the Edit Phrase dialog's memo: each with the key that takes it
// (Ctrl+1 to Ctrl+5), its score, where it comes from, its original with the words
// where it differs from the phrase's marked, and its translation. The memory finds
// them; this list only shows them.

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "project/game_memory.h"

class QLabel;

namespace velmora {

class SuggestionList : public QWidget {
    Q_OBJECT

public:
    // The keys take at most this many.
    static constexpr int Shown = 5;

    explicit SuggestionList(QWidget* parent = nullptr);

    void showSuggestions(const std::vector<Suggestion>& suggestions);
    // The game's translations are still being read.
    void showReading();
    // The suggestions come once the selection rests.
    void showFinding();

    // Suggestion `number` (1 to Shown) as the memo holds text: its lines, each ended
    // by a line break; nothing when there is no such suggestion.
    [[nodiscard]] std::optional<QString> memoText(int number) const;

    QLabel* Caption;
    std::vector<QLabel*> Rows;

private:
    void showWaiting(const QString& caption);

    std::vector<std::string> translations_;
};

} // namespace velmora
