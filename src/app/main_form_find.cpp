// The main window's find bar: a search through the originals and the translations in
// readable letters, the filters of untranslated phrases and of phrases with problems
// (any, or those failing one check), and going to a phrase by its index. The session
// finds; the window hides the rows it did not find, so the grid's rows stay the
// phrase list's indices.

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

#include "app/display_text.h"
#include "app/main_form.h"
#include "app/phrase_grid_model.h"
#include "project/game_search.h"
#include "session/editor_session.h"
#include "session/phrase_checks.h"

namespace velmora {

namespace {

enum FilterChoice { AllPhrases, Untranslated, WithProblems, Outdated, Inconsistent, Reused };
enum ScopeChoice { ThisScript, AllScripts };
enum GameFindColumn { FoundScript, FoundIndex, FoundText };

// How many phrases the search across the game lists at most.
constexpr size_t MostGameFinds = 1000;
// How long the typing pauses before the game is searched.
constexpr int GameFindDelayMs = 250;

// The widest texts the count beside the find box shows: a script holds fewer than 65,536 phrases.
const QString FindCountTemplate = "00000 of 00000";
const QString NothingToFind = "not Windows-1251";

// Enter finds the next row, Shift+Enter the one before; Down goes into the grid, to
// the row found.
class FindKeys : public QObject {
public:
    FindKeys(QObject* parent, std::function<void(bool)> next, std::function<void()> intoGrid)
        : QObject(parent), next_(std::move(next)), intoGrid_(std::move(intoGrid))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                next_(key->modifiers().testFlag(Qt::ShiftModifier));
                return true;
            }
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
                intoGrid_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> next_;
    std::function<void()> intoGrid_;
};

} // namespace

void TForm1::buildFindBar()
{
    FindBar = new QWidget(panel);
    FindBar->setObjectName("FindBar");
    FindText = new QLineEdit(FindBar);
    FindText->setObjectName("FindText");
    FindText->setPlaceholderText("Find in originals and translations (Ctrl+F)");
    FindText->setClearButtonEnabled(true);
    YoAsYe = new QCheckBox(QString::fromUtf8("Ё = Е"), FindBar);
    YoAsYe->setObjectName("YoAsYe");
    FindScope = new QComboBox(FindBar);
    FindScope->setObjectName("FindScope");
    FindScope->addItems({"This script", "All scripts"});
    FindScope->setItemData(AllScripts, "Every script of old/, as velmora.db's index holds it", Qt::ToolTipRole);
    Filter = new QComboBox(FindBar);
    Filter->setObjectName("Filter");
    Filter->addItems({"All phrases", "Untranslated", "With problems", "Outdated", "Inconsistent", "Reused"});
    Filter->setItemData(Outdated, "Translations of an original a newer game has changed", Qt::ToolTipRole);
    Filter->setItemData(Inconsistent, "Translated otherwise elsewhere in the game", Qt::ToolTipRole);
    Filter->setItemData(Reused, "Their translation translates another original elsewhere in the game", Qt::ToolTipRole);
    // Squeezed before the script list is: a narrow window still shows whole script names.
    Filter->setMinimumWidth(Filter->fontMetrics().horizontalAdvance("Untransl") + 24);
    FilterCheck = new QComboBox(FindBar);
    FilterCheck->setObjectName("FilterCheck");
    FilterCheck->addItem("any check");
    for (const CheckRow& check : phraseCheckTable()) {
        FilterCheck->addItem(QString::fromLatin1(check.id.data(), qsizetype(check.id.size())));
        FilterCheck->setItemData(FilterCheck->count() - 1,
                                 QString::fromLatin1(check.message.data(), qsizetype(check.message.size())),
                                 Qt::ToolTipRole);
    }
    // Shown only beside "With problems": the find box keeps its width otherwise. As
    // narrow as a short id; the list that drops down shows every id whole.
    FilterCheck->hide();
    FilterCheck->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FilterCheck->setMinimumContentsLength(9);
    FindCount = new QLabel(FindBar);
    FindCount->setObjectName("FindCount");
    // As wide as the widest count, so that a count of another width moves nothing beside it.
    const QFontMetrics metrics = FindCount->fontMetrics();
    FindCount->setFixedWidth(
        std::max(metrics.horizontalAdvance(FindCountTemplate), metrics.horizontalAdvance(NothingToFind)) + 4);
    GoTo = new QLineEdit(FindBar);
    GoTo->setObjectName("GoTo");
    GoTo->setPlaceholderText("Go to # (Ctrl+G)");
    GoTo->setValidator(new QIntValidator(0, 65535, GoTo));
    GoTo->setMaximumWidth(GoTo->fontMetrics().horizontalAdvance("Go to # (Ctrl+G)") + 16);
    // Reached by their keys and the mouse: Tab goes from the scripts to the grid and the buttons.
    for (QWidget* widget : std::initializer_list<QWidget*>{FindText, YoAsYe, FindScope, Filter, FilterCheck, GoTo})
        widget->setFocusPolicy(Qt::ClickFocus);

    auto* row = new QHBoxLayout(FindBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(FindText, 1);
    row->addWidget(YoAsYe);
    row->addWidget(FindScope);
    row->addWidget(Filter);
    row->addWidget(FilterCheck);
    row->addWidget(FindCount);
    row->addWidget(GoTo);

    connect(FindText, &QLineEdit::textChanged, this, &TForm1::applyFind);
    connect(YoAsYe, &QCheckBox::toggled, this, &TForm1::applyFind);
    connect(Filter, &QComboBox::currentIndexChanged, this, &TForm1::applyFind);
    connect(FilterCheck, &QComboBox::currentIndexChanged, this, &TForm1::applyFind);
    connect(GoTo, &QLineEdit::returnPressed, this, &TForm1::goToPhrase);

    GameFinds = new QTableWidget(0, 3, panel);
    GameFinds->setObjectName("GameFinds");
    GameFinds->setHorizontalHeaderLabels({"Script", "#", "Text"});
    GameFinds->verticalHeader()->hide();
    GameFinds->setSelectionBehavior(QAbstractItemView::SelectRows);
    GameFinds->setSelectionMode(QAbstractItemView::SingleSelection);
    GameFinds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GameFinds->setTabKeyNavigation(false);
    GameFinds->setWordWrap(false);
    GameFinds->verticalHeader()->setDefaultSectionSize(GameFinds->fontMetrics().height() + 4);
    GameFinds->horizontalHeader()->setStretchLastSection(true);
    GameFinds->setMaximumHeight(GameFinds->fontMetrics().height() * 8);
    GameFinds->hide();
    gameFinder_ = new QTimer(this);
    gameFinder_->setSingleShot(true);
    gameFinder_->setInterval(GameFindDelayMs);
    connect(gameFinder_, &QTimer::timeout, this, &TForm1::findInGame);
    const auto findSoon = [this] { gameFinder_->start(); };
    connect(FindText, &QLineEdit::textChanged, this, findSoon);
    connect(YoAsYe, &QCheckBox::toggled, this, findSoon);
    connect(FindScope, &QComboBox::currentIndexChanged, this, &TForm1::findInGame);
    connect(GameFinds, &QTableWidget::cellClicked, this, &TForm1::chooseGameFind);
    connect(GameFinds, &QTableWidget::cellActivated, this, &TForm1::chooseGameFind);
    FindText->installEventFilter(new FindKeys(
        this, [this](bool backwards) { findNext(backwards); },
        [this] {
            const QModelIndex current = List->currentIndex();
            if (!current.isValid() || List->isRowHidden(current.row()))
                findNext(false);
            List->setFocus();
        }));
}

void TForm1::applyFind()
{
    const int rows = phrases_->rowCount();
    const QString typed = FindText->text();
    const std::optional<std::string> query = lineBytes(typed);
    std::vector<bool> shown(size_t(rows), true);
    QString note;
    if (!query) {
        note = NothingToFind;
    } else if (!query->empty()) {
        std::fill(shown.begin(), shown.end(), false);
        for (size_t found : session_->findPhrases(*query, SearchOptions{.yoAsYe = YoAsYe->isChecked()}))
            shown[found] = true;
    }
    FilterCheck->setVisible(Filter->currentIndex() == WithProblems);
    if (Filter->currentIndex() != AllPhrases) {
        // "any check" keeps every phrase the grid marks.
        std::string check = FilterCheck->currentIndex() > 0 ? FilterCheck->currentText().toStdString() : "";
        // The translations a newer game made outdated are the phrases its check lists.
        if (Filter->currentIndex() == Outdated)
            check = "outdated";
        std::vector<bool> kept(size_t(rows), false);
        const int choice = Filter->currentIndex();
        const std::vector<size_t> filtered = choice == Untranslated ? session_->untranslatedPhrases()
                                             : choice == WithProblems || choice == Outdated
                                                 ? session_->problemPhrases(check)
                                                 : consistencyFiltered(choice == Inconsistent);
        for (size_t index : filtered)
            kept[index] = true;
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i] = shown[i] && kept[i];
    }
    const auto count = std::count(shown.begin(), shown.end(), true);
    for (int row = 0; row < rows; ++row) {
        if (List->isRowHidden(row) == shown[size_t(row)])
            List->setRowHidden(row, !shown[size_t(row)]);
    }
    const bool narrowed = count < rows || (query && !query->empty());
    if (!note.isEmpty()) {
        FindCount->setText(note);
        FindCount->setToolTip("The text holds a character that Windows-1251 cannot hold, and so no phrase can.");
    } else if (narrowed) {
        FindCount->setText(QString("%1 of %2").arg(count).arg(rows));
        FindCount->setToolTip(QString("%1 of the script's %2 phrases are shown").arg(count).arg(rows));
    } else {
        FindCount->clear();
        FindCount->setToolTip({});
    }
    // The translator's place stays in view as rows come and go around it.
    const QModelIndex current = List->currentIndex();
    if (current.isValid() && !List->isRowHidden(current.row()))
        List->scrollTo(current);
}

void TForm1::findInGame()
{
    gameFinder_->stop();
    const std::optional<std::string> query = lineBytes(FindText->text());
    GameFinds->setRowCount(0);
    if (FindScope->currentIndex() != AllScripts || !query || query->empty()) {
        GameFinds->hide();
        return;
    }
    const SearchOptions options{.yoAsYe = YoAsYe->isChecked()};
    GameSearch search =
        velmora::findInGame(*query, options, MostGameFinds,
                            ProjectOptions{.folder = session_->folder(), .busyTimeoutMs = WindowBusyTimeoutMs});
    // The script shown as it stands, its unsaved commits included, in place of its index rows.
    const std::string shown = session_->loadedScriptName();
    if (!shown.empty()) {
        std::erase_if(search.found, [&](const GameFind& find) { return find.script == shown; });
        auto at = std::find_if(search.found.begin(), search.found.end(),
                               [&](const GameFind& find) { return find.script > shown; });
        for (size_t index : session_->findPhrases(*query, options))
            at = std::next(search.found.insert(at, {shown, index, phrases_->rows()[index].text}));
    }
    GameFinds->setRowCount(int(search.found.size()));
    QStringList scripts;
    for (int row = 0; row < GameFinds->rowCount(); ++row) {
        const GameFind& find = search.found[size_t(row)];
        const QString script = QString::fromLocal8Bit(find.script);
        if (!scripts.contains(script))
            scripts.append(script);
        auto* index = new QTableWidgetItem(QString::number(find.index));
        index->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* text = new QTableWidgetItem(displayEntry(find.text));
        text->setToolTip(displayWholeText(find.text));
        GameFinds->setItem(row, FoundScript, new QTableWidgetItem(script));
        GameFinds->setItem(row, FoundIndex, index);
        GameFinds->setItem(row, FoundText, text);
    }
    GameFinds->resizeColumnToContents(FoundScript);
    GameFinds->resizeColumnToContents(FoundIndex);
    GameFinds->show();
    QString said = QString("Found in the game: %1 %2 in %3 %4")
                       .arg(search.found.size())
                       .arg(search.found.size() == 1 ? "phrase" : "phrases")
                       .arg(scripts.size())
                       .arg(scripts.size() == 1 ? "script" : "scripts");
    if (search.cut)
        said += QString(", the first %1 listed").arg(MostGameFinds);
    if (!search.outcome.done())
        said = "Not searched beyond the script shown: " + QString::fromStdString(search.outcome.reason);
    StatusBar1->showMessage(said + ".");
}

void TForm1::chooseGameFind(int row)
{
    const QTableWidgetItem* script = GameFinds->item(row, FoundScript);
    const QTableWidgetItem* index = GameFinds->item(row, FoundIndex);
    if (!script || !index)
        return;
    const std::vector<std::string>& scripts = session_->scripts();
    const auto named = std::find(scripts.begin(), scripts.end(), script->text().toLocal8Bit().toStdString());
    if (named == scripts.end()) {
        StatusBar1->showMessage(script->text() + " is no longer in old/.");
        return;
    }
    const int fileRow = int(named - scripts.begin());
    if (fileRow != session_->loadedFileIndex()) {
        // As a click in the script list: unsaved changes are asked about first.
        FileList->setCurrentRow(fileRow);
        if (session_->loadedFileIndex() != fileRow)
            return;
    }
    const int phrase = index->text().toInt();
    if (phrase >= phrases_->rowCount())
        return;
    if (List->isRowHidden(phrase))
        Filter->setCurrentIndex(AllPhrases); // the translator asked for that phrase
    returnToPhrase(phrase);
}

void TForm1::findNext(bool backwards)
{
    const int rows = phrases_->rowCount();
    const int from = List->currentIndex().isValid() ? List->currentIndex().row() : (backwards ? rows : -1);
    for (int step = 1; step <= rows; ++step) {
        const int row = ((backwards ? from - step : from + step) % rows + rows) % rows;
        if (!List->isRowHidden(row)) {
            returnToPhrase(row);
            FindText->setFocus();
            return;
        }
    }
    StatusBar1->showMessage("Nothing found.");
}

void TForm1::goToPhrase()
{
    bool number = false;
    const int row = GoTo->text().toInt(&number);
    if (!number || row < 0 || row >= phrases_->rowCount()) {
        StatusBar1->showMessage(
            QString("No phrase %1: the script has phrases 0 to %2.").arg(GoTo->text()).arg(phrases_->rowCount() - 1));
        return;
    }
    if (List->isRowHidden(row)) {
        // The translator asked for that phrase: the search and the filter give way.
        FindText->clear();
        Filter->setCurrentIndex(AllPhrases);
    }
    GoTo->clear();
    returnToPhrase(row);
}

} // namespace velmora
