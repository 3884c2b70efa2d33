/*
 * Shows up to five suggestions as rows of rich text under a caption, and gives back the text of
 * one by its number. The rows are built once and then only refilled or emptied. Beside them
 * translations_ holds the raw translations of the rows now filled, in the same order, and
 * memoText() answers from it alone. Each change of state, to suggestions or to a waiting caption,
 * therefore starts by clearing it.
 */
#include "app/suggestion_list.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/display_text.h"
#include "edit/phrase_commit.h"
#include "exchange/translation_memory.h"

namespace velmora {

namespace {

// The original as a row shows it, each word where it differs underlined.
QString markedOriginal(const Suggestion& suggestion)
{
    // The spans must come in ascending order without overlap, as each plain piece starts where the
    // last span ended. In "the red door" a span from 4 to 7 gives "the ", the marked "red" and "
    // door". The offsets count bytes of the original, so it is cut first, and each piece is
    // converted and escaped afterwards.
    QString shown;
    size_t at = 0;
    const std::string_view original = suggestion.original;
    for (const WordSpan& word : suggestion.marked) {
        shown += displayEntry(original.substr(at, word.from - at)).toHtmlEscaped() + "<u><b>" +
                 displayEntry(original.substr(word.from, word.to - word.from)).toHtmlEscaped() + "</b></u>";
        at = word.to;
    }
    return shown + displayEntry(original.substr(at)).toHtmlEscaped();
}

QString sourceOf(const Suggestion& suggestion)
{
    const QString name = QString::fromLocal8Bit(suggestion.source.data(), qsizetype(suggestion.source.size()));
    // With an index the source is a script's phrase, shown as "intro.ovl:3"; without one it is a
    // name under the memory folder.
    if (suggestion.index)
        return QString("%1:%2").arg(name).arg(*suggestion.index);
    return QString::fromLatin1(MemoryFolder.data(), qsizetype(MemoryFolder.size())) + name;
}

} // namespace

SuggestionList::SuggestionList(QWidget* parent) : QWidget(parent)
{
    setObjectName("Suggestions");
    Caption = new QLabel(this);
    Caption->setObjectName("SuggestionsCaption");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Caption);
    for (int number = 1; number <= Shown; ++number) {
        auto* row = new QLabel(this);
        row->setObjectName(QString("Suggestion%1").arg(number));
        row->setTextFormat(Qt::RichText);
        row->setTextInteractionFlags(Qt::NoTextInteraction);
        // A long suggestion is cut at the dialog's edge; its tooltip holds it whole. An
        // empty row keeps its height, so that the memo keeps its size as they come.
        row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->setFixedHeight(row->fontMetrics().height() + 2);
        layout->addWidget(row);
        Rows.push_back(row);
    }
    showSuggestions({});
}

void SuggestionList::showSuggestions(const std::vector<Suggestion>& suggestions)
{
    translations_.clear();
    const size_t count = std::min(suggestions.size(), size_t(Shown));
    Caption->setText(count == 0   ? QString("No suggestions from the game's translations.")
                     : count == 1 ? QString("A suggestion (Ctrl+1 puts it into the text):")
                                  : QString("Suggestions (Ctrl+1 to Ctrl+%1 put one into the text):").arg(count));
    for (size_t i = 0; i < size_t(Shown); ++i) {
        QLabel* row = Rows[i];
        if (i >= count) {
            row->clear();
            row->setToolTip({});
            continue;
        }
        const Suggestion& suggestion = suggestions[i];
        translations_.push_back(suggestion.translation);
        const QString translation = displayEntry(suggestion.translation).toHtmlEscaped();
        // The last three texts go in through one arg() call, which fills their places together. In
        // a chain of single calls, a "%5" inside a source or an original would be taken for a
        // place to fill.
        row->setText(QString("<b>Ctrl+%1</b>&nbsp;&nbsp;%2%3&nbsp;&nbsp;%4&nbsp;&nbsp;%5 &rarr; %6")
                         .arg(i + 1)
                         .arg(suggestion.score)
                         .arg(suggestion.exact ? QString("&nbsp;exact") : QString())
                         .arg(sourceOf(suggestion).toHtmlEscaped(), markedOriginal(suggestion), translation));
        row->setToolTip(displayWholeText(suggestion.original) + "\n\u2192\n" +
                        displayWholeText(suggestion.translation));
    }
}

void SuggestionList::showReading()
{
    showWaiting("Reading the game's translations for suggestions...");
}

void SuggestionList::showFinding()
{
    showWaiting("Finding suggestions...");
}

void SuggestionList::showWaiting(const QString& caption)
{
    // Forgotten at once, so that memoText() gives nothing while the caption says to wait, rather
    // than a suggestion that is no longer on show.
    translations_.clear();
    Caption->setText(caption);
    for (QLabel* row : Rows) {
        row->clear();
        row->setToolTip({});
    }
}

std::optional<QString> SuggestionList::memoText(int number) const
{
    // Numbers count from 1 as the keys do. With two suggestions shown, 0 and 3 both give nothing.
    if (number < 1 || size_t(number) > translations_.size())
        return std::nullopt;
    QString text;
    for (const std::string& line : splitPhraseLines(translations_[size_t(number - 1)]))
        text += displayLine(line) + u'\n';
    return text;
}

} // namespace velmora
