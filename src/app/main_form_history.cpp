// The main window's Edit and View menus: undo and redo of the steps since the load or
// the last Save, a phrase's original back, and the log beside the grid, which follows
// the selected phrase and can show its text lines in readable letters.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTextBlock>

#include "app/display_text.h"
#include "app/edit_phrase_form.h"
#include "app/form_style.h"
#include "app/main_form.h"
#include "app/phrase_grid_model.h"
#include "app/qt_window_port.h"
#include "app/replace_form.h"
#include "session/editor_session.h"

namespace velmora {

namespace {

// The length is passed along with the bytes, so the conversion doesn't stop at an embedded zero
// byte. The bytes are read in the system's local 8-bit encoding, not as UTF-8.
QString fromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

} // namespace

// MainMenu must exist by now, and buildPane must run later, because it adds its own action to the
// ViewMenu made here. The enabled states are left to showHistory and followLog.
void TForm1::buildEditMenu()
{
    EditMenu = MainMenu->addMenu("&Edit");
    UndoAction = EditMenu->addAction("&Undo", QKeySequence::Undo, this, &TForm1::UndoClick);
    RedoAction = EditMenu->addAction("&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, &TForm1::RedoClick);
    EditMenu->addSeparator();
    RevertAction = EditMenu->addAction("Give the Phrase its &Original Back", this, &TForm1::RevertClick);
    EditMenu->addSeparator();
    FindAction = EditMenu->addAction("&Find...", QKeySequence::Find, this, [this] {
        FindText->setFocus();
        FindText->selectAll();
    });
    ReplaceAction = EditMenu->addAction("&Replace...", QKeySequence(Qt::CTRL | Qt::Key_H), this,
                                        [this] { ReplaceForm->showReplace(); });
    GoToAction =
        EditMenu->addAction("&Go to Phrase...", QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] { GoTo->setFocus(); });
    EditMenu->addSeparator();
    FillAction = EditMenu->addAction("F&ill Identical Originals", this, &TForm1::FillClick);
    FillAction->setToolTip("Give each untouched phrase of the script the one translation its original has "
                           "elsewhere in the game");

    ViewMenu = MainMenu->addMenu("&View");
    ReadableLog = ViewMenu->addAction("Log in &Readable Letters");
    ReadableLog->setCheckable(true);
    connect(ReadableLog, &QAction::toggled, this, &TForm1::showLog);
}

// An empty result from the session leaves the window as it is. A step may cover several phrases,
// as a fill does; the selection then goes to the first of them, and stays put if the step names
// none.
void TForm1::UndoClick()
{
    if (const auto move = session_->undo()) {
        StatusBar1->showMessage(fromLocal(move->status));
        finishHandler();
        if (!move->phrases.empty())
            returnToPhrase(int(move->phrases.front()));
    }
}

// The mirror of UndoClick, with the same order: status, finishHandler, then the move to the step's
// first phrase.
void TForm1::RedoClick()
{
    if (const auto move = session_->redo()) {
        StatusBar1->showMessage(fromLocal(move->status));
        finishHandler();
        if (!move->phrases.empty())
            returnToPhrase(int(move->phrases.front()));
    }
}

// With no current row the index gives -1, which is why showHistory and followLog keep the action
// disabled then. A refusal is reported with its reason, and finishHandler runs either way.
void TForm1::RevertClick()
{
    const int row = List->currentIndex().row();
    if (const std::optional<CommitRefusal> refused = session_->revertPhrase(row))
        StatusBar1->showMessage(QString("Phrase %1 keeps its text: ").arg(row) + fromLocal(refused->reason));
    else
        StatusBar1->showMessage(QString("Phrase %1 has its original back.").arg(row));
    finishHandler();
}

// Puts the session's undo and redo state into the menu. A description is appended to the verb, so
// "Fill" would read "Undo Fill"; an empty one leaves the bare verb.
void TForm1::showHistory()
{
    const std::string undo = session_->undoDescription();
    const std::string redo = session_->redoDescription();
    UndoAction->setText(undo.empty() ? QString("&Undo") : "&Undo " + fromLocal(undo));
    RedoAction->setText(redo.empty() ? QString("&Redo") : "&Redo " + fromLocal(redo));
    UndoAction->setEnabled(session_->canUndo());
    RedoAction->setEnabled(session_->canRedo());
    RevertAction->setEnabled(session_->original() && List->currentIndex().isValid());
    FillAction->setEnabled(session_->original() != nullptr);
}

void TForm1::followLog(int row)
{
    const std::optional<size_t> line = session_->logLineOf(row);
    QList<QTextEdit::ExtraSelection> marks;
    // The log may name a line the pane's document does not hold; without this check the cursor
    // would be built on an invalid block.
    if (line && int(*line) < info->document()->blockCount()) {
        QTextCursor cursor(info->document()->findBlockByNumber(int(*line)));
        info->setTextCursor(cursor);
        info->centerCursor();
        QTextEdit::ExtraSelection mark;
        mark.cursor = cursor;
        // A tint of the selection's colour, the log's text readable on it. The colours of an
        // enabled log: the mark outlasts a dialog that disables the window.
        const QPalette& colours = info->palette();
        const QColor base = colours.color(QPalette::Active, QPalette::Base);
        const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
        // Two parts base to one part highlight: a channel of 1.0 in the base and 0.4 in the
        // highlight gives (2.0 + 0.4) / 3 = 0.8.
        const QColor tint =
            QColor::fromRgbF((base.redF() * 2 + highlight.redF()) / 3, (base.greenF() * 2 + highlight.greenF()) / 3,
                             (base.blueF() * 2 + highlight.blueF()) / 3);
        mark.format.setBackground(tint);
        const QColor text = colours.color(QPalette::Active, QPalette::Text);
        if (contrastRatio(text, tint) < LeastContrast)
            mark.format.setForeground(readableAgainst(text, tint));
        // The cursor selects no text, so it is this property that makes the tint cover the line.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    // Replaces the earlier marks, so an empty list clears the mark when the row has no log line.
    info->setExtraSelections(marks);
    RevertAction->setEnabled(session_->original() && row >= 0);
}

// Brings the pane in step with the session by comparing the wanted lines with those shown. An
// empty logShown_ means that the pane holds the lines as written.
void TForm1::showLog()
{
    port_->flush();
    logBehind_ = false;
    const std::vector<std::string>& written = port_->logLines();
    if (logShownGeneration_ != port_->logGeneration()) {
        // A new log: the pane holds the walkers' lines as they came.
        logShown_.clear();
        logShownGeneration_ = port_->logGeneration();
    }
    const bool readable = ReadableLog->isChecked();
    const bool asWritten = !session_->modified() && !readable;
    // The pane already holds the written lines, so there is nothing to restore.
    if (asWritten && logShown_.empty())
        return;
    std::vector<std::string> wanted = asWritten ? written : session_->currentLog(written, readable);
    std::vector<int> differing;
    for (size_t i = 0; i < wanted.size(); ++i) {
        // Lines past the end of logShown_ are taken to stand in the pane as written. This needs
        // currentLog to return no more lines than it was given.
        const std::string& shown = i < logShown_.size() ? logShown_[i] : written[i];
        if (shown != wanted[i])
            differing.push_back(int(i));
    }
    // A commit rewrites a line or two; letters for the whole log are written anew.
    if (differing.size() > wanted.size() / 8 + 8) {
        QStringList text;
        text.reserve(qsizetype(wanted.size()));
        for (const std::string& line : wanted)
            text.append(displayLogLine(line));
        info->setPlainText(text.join(u'\n'));
    } else {
        for (const int line : differing) {
            QTextCursor cursor(info->document()->findBlockByNumber(line));
            // The selection stops before the block's end, so the insertion replaces the text but
            // keeps the line break, and later block numbers still match their log lines.
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(displayLogLine(wanted[size_t(line)]));
        }
    }
    logShown_ = asWritten ? std::vector<std::string>{} : std::move(wanted);
    // Comes last because setPlainText resets the cursor and scroll position; the mark is set again
    // on the finished text.
    followLog(List->currentIndex().row());
}

} // namespace velmora
