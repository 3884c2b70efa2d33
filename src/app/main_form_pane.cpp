// The main window's editor pane: under the grid, the phrase the grid's current row
// holds, in the phrase editor the Edit Phrase dialog has too. It edits the phrase in
// place through the same commit; text typed there is committed before the row moves,
// and a text the rule refuses keeps the row where it is.

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/edit_phrase_form.h"
#include "app/form_style.h"
#include "app/main_form.h"
#include "app/phrase_editor.h"
#include "app/phrase_grid_model.h"
#include "app/suggestion_list.h"
#include "app/phrase_memo.h"
#include "session/editor_session.h"

namespace velmora {

namespace {

const QString PaneShownKey = QStringLiteral("MainWindow/editorPane");
// How long the selection rests before the pane's suggestions are found.
constexpr int SuggestionDelayMs = 150;

const QString NoPhraseSelected = "No phrase selected: select one in the grid to edit it here.";

} // namespace

void TForm1::buildPane()
{
    PanePanel = new QFrame(Splitter2);
    PanePanel->setObjectName("PanePanel");
    PanePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanePanel->setLineWidth(1);
    fillBackground(*PanePanel, PanePanel->palette().color(QPalette::Button));
    EditorPane = new PhraseEditor(*session_, PhraseEditor::Shape::SideBySide, PanePanel);
    EditorPane->setObjectName("EditorPane");
    auto* layout = new QVBoxLayout(PanePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(EditorPane);
    Splitter2->addWidget(PanePanel);
    // The grid takes the window's growth first; the pane keeps room for three lines.
    Splitter2->setStretchFactor(2, 1);
    Splitter2->setSizes({80, 300, 210});
    EditorPane->showNoPhrase(NoPhraseSelected);
    paneSuggester_ = new QTimer(this);
    paneSuggester_->setSingleShot(true);
    paneSuggester_->setInterval(SuggestionDelayMs);
    connect(paneSuggester_, &QTimer::timeout, this, [this] {
        // Only for the phrase the pane still shows as the session's open one.
        if (isEnabled() && EditorPane->phraseIndex() >= 0 && EditorPane->phraseIndex() == session_->openPhraseIndex())
            showSuggestions(*EditorPane->Suggestions);
    });

    PaneAction = ViewMenu->addAction("&Editor Pane");
    PaneAction->setCheckable(true);
    PaneAction->setChecked(QSettings().value(PaneShownKey, true).toBool());
    PanePanel->setVisible(PaneAction->isChecked());
    connect(PaneAction, &QAction::toggled, this, [this](bool shown) {
        if (!shown && !settlePane())
            return PaneAction->setChecked(true);
        QSettings().setValue(PaneShownKey, shown);
        PanePanel->setVisible(shown);
        showPanePhrase();
    });

    connect(EditorPane, &PhraseEditor::commitWanted, this, &TForm1::commitPane);
    connect(EditorPane, &PhraseEditor::stepWanted, this, &TForm1::stepFromPane);
    connect(EditorPane, &PhraseEditor::leaveWanted, this, [this] {
        EditorPane->revert();
        List->setFocus();
    });
    // Into the memo from the grid, or wherever the keyboard is in the window.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, [this] {
        if (PanePanel->isVisible() && EditorPane->phraseIndex() >= 0)
            EditorPane->Memo1->setFocus();
    });
}

void TForm1::showPanePhrase()
{
    // While the dialog is open (the window disabled under it) the session's phrase is
    // the dialog's; the pane shows the grid's row again once it closes.
    if (!PanePanel->isVisible() || !isEnabled())
        return;
    const QModelIndex current = List->currentIndex();
    const bool shown = current.isValid() && !List->isRowHidden(current.row());
    const auto lines = session_->openPhrase(shown ? current.row() : -1);
    if (!lines) {
        paneSuggester_->stop();
        EditorPane->showNoPhrase(session_->loadedScriptName().empty() ? QString() : NoPhraseSelected);
        return;
    }
    EditorPane->showPhrase(*lines);
    EditorPane->Suggestions->showFinding();
    paneSuggester_->start();
}

void TForm1::paneRowChanged(int current, int previous)
{
    if (puttingRowBack_)
        return;
    if (previous >= 0 && previous == EditorPane->phraseIndex() && !settlePane()) {
        // Back on the phrase whose text the rule refused, once the view is done moving.
        puttingRowBack_ = true;
        QTimer::singleShot(0, this, [this, previous] {
            List->setCurrentIndex(phrases_->index(previous, PhraseGridModel::Translation));
            List->scrollTo(List->currentIndex());
            puttingRowBack_ = false;
        });
        return;
    }
    if (current != EditorPane->phraseIndex() || !EditorPane->textChanged())
        showPanePhrase();
}

bool TForm1::settlePane()
{
    if (!PanePanel->isVisible() || EditorPane->phraseIndex() < 0 || !EditorPane->textChanged())
        return true;
    const int index = EditorPane->phraseIndex();
    // Typing is settled before a step loads another script; should one get past that,
    // the text is never committed to a phrase of the script loaded now.
    if (EditorPane->scriptName() != session_->loadedScriptName()) {
        showPanePhrase();
        return true;
    }
    if (session_->openPhraseIndex() != index)
        (void)session_->openPhrase(index);
    // A text the lines rule refuses says why already; the status bar names the phrase.
    if (!EditorPane->textAllowed() || !EditorPane->commitMemo()) {
        StatusBar1->showMessage(QString("Phrase %1 not committed: %2").arg(index).arg(EditorPane->Label4->text()));
        return false;
    }
    finishHandler();
    return true;
}

void TForm1::commitPane()
{
    if (EditorPane->phraseIndex() < 0 || !EditorPane->textAllowed())
        return;
    if (!EditorPane->commitMemo())
        return;
    finishHandler(); // shows the phrase again as committed
    EditorPane->Memo1->setFocus();
}

void TForm1::stepFromPane(PhraseStep step)
{
    const int from = EditorPane->phraseIndex();
    if (from < 0 || !settlePane())
        return;
    // The search and the filter keep the rows the translator works through.
    std::optional<int> row = session_->neighbourPhrase(from, step);
    while (row && List->isRowHidden(*row))
        row = session_->neighbourPhrase(*row, step);
    if (!row) {
        sayNoNeighbour(from, step);
        return;
    }
    returnToPhrase(*row);
    EditorPane->Memo1->setFocus();
}

} // namespace velmora
