// The phrase grid's context menu: accept a warning that the phrase fails, for its text
// as it is. The session keeps the acceptance; the grid's mark and the filter follow.

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "app/main_form.h"
#include "app/phrase_grid_model.h"
#include "session/editor_session.h"

namespace velmora {

void TForm1::buildPhraseMenu()
{
    PhraseMenu = new QMenu(List);
    PhraseMenu->setObjectName("PhraseMenu");
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QTableView::customContextMenuRequested, this, &TForm1::showPhraseMenu);
}

void TForm1::showPhraseMenu(const QPoint& at)
{
    const int row = List->indexAt(at).row();
    if (row < 0 || size_t(row) >= phrases_->rows().size())
        return;
    PhraseMenu->clear();
    for (const CheckFinding& warning : phrases_->rows()[size_t(row)].warnings) {
        if (warning.accepted)
            continue;
        const QString id = QString::fromLatin1(warning.check->id.data(), qsizetype(warning.check->id.size()));
        QAction* accept =
            PhraseMenu->addAction(QString("Accept \"%1\": %2").arg(id, QString::fromStdString(warning.message)));
        connect(accept, &QAction::triggered, this, [this, row, id] {
            (void)session_->acceptWarning(row, id.toStdString());
            finishHandler();
        });
    }
    if (PhraseMenu->isEmpty())
        PhraseMenu->addAction("No warning to accept")->setEnabled(false);
    PhraseMenu->popup(List->viewport()->mapToGlobal(at));
}

} // namespace velmora
