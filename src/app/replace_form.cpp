/*
 * Runs a search and replace over the session's phrases in two steps. A preview turns the fields
 * into bytes, asks the session for the changes, tries them and lists each with its verdict;
 * Replace then commits the changes held in preview_. Editing a field empties preview_ and disables
 * Replace, so changes found for other texts are not committed. The list's rows are only a display,
 * matched to the session's outcomes by the phrase index in their first column.
 */
#include "app/replace_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>

#include <utility>

#include "app/display_text.h"
#include "app/form_style.h"
#include "app/window_sizes.h"
#include "session/editor_session.h"

namespace velmora {

namespace {

// Where the window's size and the list's columns are kept between openings and between runs.
const QString SizeSetting = QStringLiteral("Replace/size");
const QString ColumnsSetting = QStringLiteral("Replace/columns");

const QString WillBeReplaced = "will be replaced";

// Each character of `text` that a phrase's bytes cannot hold, once, in the order met;
// a character outside the Basic Multilingual Plane stays whole.
QStringList unheldCharacters(QStringView text)
{
    QStringList unheld;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the Basic Multilingual Plane takes two units, a high and a low
        // surrogate, which are read as one here; a lone surrogate is treated as a single
        // character.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1).toString();
        if (pair)
            ++i;
        // A pair counts as unheld without asking holdsCharacter(), which is given a single unit.
        // Two of the same emoji in the text give one entry.
        if ((pair || !holdsCharacter(character[0])) && !unheld.contains(character))
            unheld.append(character);
    }
    return unheld;
}

QString phrasesWord(size_t count)
{
    // 1 gives "1 phrase"; 0 and 3 give "0 phrases" and "3 phrases".
    return QString::number(count) + (count == 1 ? " phrase" : " phrases");
}

// The row of phrase `index`: a preview changes each phrase once.
QTreeWidgetItem* rowOf(QTreeWidget& list, size_t index)
{
    // The match is on the text that PreviewClick() put in the phrase column, so that cell must
    // stay the plain decimal index. Callers must allow for null when no row matches.
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list.topLevelItem(row);
        if (item->text(TReplaceForm::PhraseColumn) == QString::number(index))
            return item;
    }
    return nullptr;
}

// A colour of the list's text, readable on the list.
QColor listText(const QTreeWidget& list, const QColor& hue)
{
    return readableAgainst(hue, list.palette().color(QPalette::Base));
}

// The item must already be in a list: its treeWidget() is dereferenced for the palette.
void showResult(QTreeWidgetItem& item, const QString& result, const QColor& colour)
{
    item.setText(TReplaceForm::ResultColumn, result);
    item.setToolTip(TReplaceForm::ResultColumn, result);
    item.setForeground(TReplaceForm::ResultColumn, listText(*item.treeWidget(), colour));
}

// Each change refused, in every column, with its reason as the result; the outcome's
// refusals are in the order of their phrases.
void showRefusals(QTreeWidget& list, const std::vector<ReplaceRefusal>& refused)
{
    for (const ReplaceRefusal& refusal : refused) {
        if (QTreeWidgetItem* item = rowOf(list, refusal.index)) {
            // The reasons are Windows-1251 text: a character kept out is named as itself.
            showResult(*item, "refused: " + displayLine(refusal.reason), RedColour);
            // showResult() coloured the result column alone; this spreads the red over the whole
            // row.
            for (int column = 0; column < list.columnCount(); ++column)
                item->setForeground(column, listText(list, RedColour));
        }
    }
}

} // namespace

// The form has no parent widget, so its owner must delete it, and both the session and the main
// window must outlive it. The child widgets are given the form as parent and go with it.
TReplaceForm::TReplaceForm(EditorSession& session, QWidget& mainWindow)
    : QWidget(nullptr, Qt::Dialog), session_(session), mainWindow_(mainWindow)
{
    setObjectName("ReplaceForm");
    setWindowTitle("Replace");
    setFont(formFont());

    auto* findCaption = new QLabel("&Find:", this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName("FindEdit");
    FindEdit->setToolTip("Found in each phrase's text in readable letters, capitals or not");
    // The buddy gives the caption's shortcut a target: Alt+F moves the focus to the field.
    findCaption->setBuddy(FindEdit);
    auto* withCaption = new QLabel("Replace &with:", this);
    WithEdit = new QLineEdit(this);
    WithEdit->setObjectName("WithEdit");
    withCaption->setBuddy(WithEdit);
    YoAsYeBox = new QCheckBox(QString::fromUtf8("\u0401 = \u0415"), this);
    YoAsYeBox->setObjectName("YoAsYeBox");
    YoAsYeBox->setToolTip(QString::fromUtf8("\u0401 and \u0451 match \u0415 and \u0435, and the other way round"));

    Changes = new QTreeWidget(this);
    Changes->setObjectName("Changes");
    Changes->setHeaderLabels({"#", "Before", "After", "Result"});
    Changes->setRootIsDecorated(false);
    // Equal heights let the list measure one row instead of each, which helps with a long preview.
    Changes->setUniformRowHeights(true);
    Changes->setSelectionMode(QAbstractItemView::SingleSelection);
    Changes->header()->setStretchLastSection(true);
    // Before and After share the list's width; the translator's widths are kept.
    const int digit = Changes->fontMetrics().horizontalAdvance(u'0');
    // Room for five digits and some margin: with digits 7 pixels wide, 7 * 5 + 16 = 51 pixels.
    Changes->header()->resizeSection(PhraseColumn, digit * 5 + 16);
    Changes->header()->resizeSection(BeforeColumn, 220);
    Changes->header()->resizeSection(AfterColumn, 220);

    Status = new QLabel(this);
    Status->setObjectName("Status");
    Status->setWordWrap(true);

    PreviewButton = new QPushButton("&Preview", this);
    PreviewButton->setObjectName("PreviewButton");
    ReplaceButton = new QPushButton("&Replace", this);
    ReplaceButton->setObjectName("ReplaceButton");
    ReplaceButton->setEnabled(false);
    ReplaceButton->setToolTip("Commits the changes the preview lists, as one step that Undo takes back");
    CloseButton = new QPushButton("Close", this);
    CloseButton->setObjectName("CloseButton");

    auto* fields = new QGridLayout;
    fields->addWidget(findCaption, 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    fields->addWidget(withCaption, 1, 0);
    fields->addWidget(WithEdit, 1, 1);
    fields->addWidget(YoAsYeBox, 2, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(PreviewButton);
    buttonRow->addWidget(ReplaceButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(CloseButton);
    auto* form = new QVBoxLayout(this);
    form->addLayout(fields);
    form->addWidget(Changes, 1);
    form->addWidget(Status);
    form->addLayout(buttonRow);

    resize(keptSize(*this, SizeSetting, QSize(640, 420)));
    // This comes after the default widths above, so that the kept ones can override them.
    restoreColumns(*Changes->header(), ColumnsSetting);

    // Connected to both fields and the box, since each of the three decides what a preview finds
    // or writes.
    connect(FindEdit, &QLineEdit::textChanged, this, &TReplaceForm::fieldsChanged);
    connect(WithEdit, &QLineEdit::textChanged, this, &TReplaceForm::fieldsChanged);
    connect(YoAsYeBox, &QCheckBox::toggled, this, &TReplaceForm::fieldsChanged);
    // Enter in a field asks for the preview, never for the replace itself.
    connect(FindEdit, &QLineEdit::returnPressed, this, &TReplaceForm::PreviewClick);
    connect(WithEdit, &QLineEdit::returnPressed, this, &TReplaceForm::PreviewClick);
    connect(PreviewButton, &QPushButton::clicked, this, &TReplaceForm::PreviewClick);
    connect(ReplaceButton, &QPushButton::clicked, this, &TReplaceForm::ReplaceClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void TReplaceForm::showReplace()
{
    // A form already open keeps its preview, its message and its place, and is only brought to the
    // front.
    if (!isVisible()) {
        clearPreview();
        Status->clear();
        // Centres the form on the main window: with that centre at (960, 540) and a form of 640 by
        // 420, whose own centre is (319, 209), it moves to (641, 331).
        move(mainWindow_.frameGeometry().center() - rect().center());
    }
    show();
    // The native window may not exist before show(), so the link to the main window is made after
    // it.
    if (windowHandle() && mainWindow_.windowHandle())
        windowHandle()->setTransientParent(mainWindow_.windowHandle());
    raise();
    activateWindow();
    FindEdit->setFocus();
    // The old search text is selected, so typing replaces it.
    FindEdit->selectAll();
}

bool TReplaceForm::typedBytes(std::string& find, std::string& with)
{
    // Both fields are checked before either is converted: on failure `find` and `with` stay
    // untouched, and the message names the first field at fault.
    for (auto [edit, caption] : {std::pair{FindEdit, "Find"}, std::pair{WithEdit, "Replace with"}}) {
        const QStringList unheld = unheldCharacters(edit->text());
        if (!unheld.isEmpty()) {
            showStatus(QString("%1 holds %2, which a phrase's Windows-1251 text cannot hold: nothing was searched.")
                           .arg(caption, unheld.join(", ")),
                       RedColour);
            return false;
        }
    }
    // The dereference relies on the loop above having turned away characters that cannot be
    // converted.
    find = *lineBytes(FindEdit->text());
    with = *lineBytes(WithEdit->text());
    return true;
}

void TReplaceForm::PreviewClick()
{
    // Cleared before the fields are read, so a refused text leaves an empty list and Replace
    // disabled instead of the earlier preview.
    clearPreview();
    std::string find;
    std::string with;
    if (!typedBytes(find, with))
        return;
    preview_ = session_.previewReplace(find, with, SearchOptions{.yoAsYe = YoAsYeBox->isChecked()});
    // The rows get their first three columns here; the result column is filled from the trial
    // below.
    for (const ReplaceChange& change : preview_) {
        auto* item = new QTreeWidgetItem(
            Changes, {QString::number(change.index), displayEntry(change.before), displayEntry(change.after)});
        item->setTextAlignment(PhraseColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(BeforeColumn, displayWholeText(change.before));
        item->setToolTip(AfterColumn, displayWholeText(change.after));
    }
    // The rule's verdict on each change, as Replace would meet it.
    const ReplaceOutcome tried = session_.tryReplace(preview_);
    for (const size_t index : tried.replaced) {
        if (QTreeWidgetItem* item = rowOf(*Changes, index))
            showResult(*item, WillBeReplaced, Changes->palette().color(QPalette::Text));
    }
    showRefusals(*Changes, tried.refused);

    // One accepted change is enough. Replace sends the whole of preview_, refused changes
    // included, and the session gives its verdict on each again.
    ReplaceButton->setEnabled(!tried.replaced.empty());
    // The empty preview is tested first, because it also has nothing in tried.replaced and would
    // otherwise be reported as refusals. With 5 changes and 2 refused the last case reads "3
    // phrases would change, and 2 refused", and ends with "Replace commits the 3."
    if (preview_.empty()) {
        showStatus("No phrase would change.", BlueColour);
    } else if (tried.replaced.empty()) {
        showStatus("No phrase would change: " + QString::number(tried.refused.size()) +
                       " refused, each with its reason in the list.",
                   RedColour);
    } else if (tried.refused.empty()) {
        showStatus(phrasesWord(tried.replaced.size()) + " would change. Replace commits them.", BlueColour);
    } else {
        showStatus(phrasesWord(tried.replaced.size()) + " would change, and " + QString::number(tried.refused.size()) +
                       " refused, each with its reason in the list. Replace commits the " +
                       QString::number(tried.replaced.size()) + ".",
                   BlueColour);
    }
}

void TReplaceForm::ReplaceClick()
{
    if (preview_.empty())
        return;
    // A preview is committed once: a second Replace of it would only be refused as stale.
    const std::vector<ReplaceChange> changes = std::move(preview_);
    // A moved-from vector is not guaranteed to be empty, and the tests of preview_ here and in
    // fieldsChanged() rely on it being so.
    preview_.clear();
    ReplaceButton->setEnabled(false);

    const ReplaceOutcome outcome = session_.replace(changes);
    // The rows of the preview stay in the list and take the results of the commit, which may
    // differ from those of the trial.
    for (const size_t index : outcome.replaced) {
        if (QTreeWidgetItem* item = rowOf(*Changes, index))
            showResult(*item, "replaced", BlueColour);
    }
    showRefusals(*Changes, outcome.refused);

    // With 3 replaced and 1 refused this builds "Replaced 3 phrases; 1 refused, each with its
    // reason in the list." A single refusal turns the whole line red.
    QString status =
        outcome.replaced.empty() ? QString("Nothing was replaced") : "Replaced " + phrasesWord(outcome.replaced.size());
    if (!outcome.refused.empty())
        status += "; " + QString::number(outcome.refused.size()) + " refused, each with its reason in the list";
    if (outcome.turned)
        status += "; the phrases in the game's font codes were turned into letters first";
    showStatus(status + ".", outcome.refused.empty() ? BlueColour : RedColour);
    // Sent last, when the list and the status already show the outcome, and not at all if no
    // phrase changed.
    if (!outcome.replaced.empty())
        emit replaced();
}

void TReplaceForm::fieldsChanged()
{
    // Without a preview there is nothing to withdraw, so typing after a Replace leaves its result
    // message standing.
    if (preview_.empty())
        return;
    // The listed rows stay readable, but can no longer be committed.
    preview_.clear();
    ReplaceButton->setEnabled(false);
    showStatus("The texts changed since the preview: Preview again to replace.", BlueColour);
}

void TReplaceForm::showStatus(const QString& text, const QColor& colour)
{
    Status->setText(text);
    setTextColour(*Status, colour);
}

// The status is left alone: showReplace() clears it itself, and PreviewClick() goes on to write a
// new one.
void TReplaceForm::clearPreview()
{
    preview_.clear();
    Changes->clear();
    ReplaceButton->setEnabled(false);
}

// A plain QWidget does not close on Esc as a QDialog does, so it is done here. The keypad modifier
// is ignored; Esc with Shift, Ctrl or Alt goes to the base class.
void TReplaceForm::keyPressEvent(QKeyEvent* event)
{
    // The fields, the list and the buttons leave Esc to the window.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TReplaceForm::closeEvent(QCloseEvent* event)
{
    // The Close button and Esc both go through close(), so the size and columns are kept on either
    // way out.
    keepSize(*this, SizeSetting);
    keepColumns(*Changes->header(), ColumnsSetting);
    event->accept();
}

} // namespace velmora
