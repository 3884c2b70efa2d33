#pragma once

// The phrase grid: one row per entry of the phrase list, with its index, what the
// phrase is held against and what it says now, in readable letters, the lengths of
// its lines, its state, its kind and a mark for what is wrong with it: red for a problem, maroon
// for a warning not accepted, and every failing check in words in its tooltip. The
// session works the rows out; the model only shows them, and keeps the rows the view
// knows about in step when their number changes.

#include <QAbstractTableModel>

#include <vector>

#include "session/phrase_rows.h"

namespace velmora {

class PhraseGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Index, Marks, Original, Translation, Lengths, State, Kind, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // Shows `rows` in place of the rows shown so far: a commit, "RUS", or a load.
    void setRows(std::vector<PhraseRow> rows);
    [[nodiscard]] const std::vector<PhraseRow>& rows() const { return rows_; }

private:
    std::vector<PhraseRow> rows_;
};

} // namespace velmora
