#include "app/phrase_list_model.h"

#include "app/display_text.h"

namespace velmora {

PhraseListModel::PhraseListModel(const std::vector<std::string>& entries, QObject* parent)
    : QAbstractListModel(parent), entries_(entries), shownRows_(int(entries.size()))
{}

int PhraseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

QVariant PhraseListModel::data(const QModelIndex& index, int role) const
{
    // Between a change of the entries and the next refresh a row may be gone already.
    if (role != Qt::DisplayRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        size_t(index.row()) >= entries_.size())
        return {};
    return displayEntry(entries_[size_t(index.row())]);
}

void PhraseListModel::refresh()
{
    const int rows = int(entries_.size());
    if (rows < shownRows_) {
        beginRemoveRows({}, rows, shownRows_ - 1);
        shownRows_ = rows;
        endRemoveRows();
    }
    // Rows that stay may hold new texts: a commit, "RUS", or a reload of another script.
    if (shownRows_ > 0)
        emit dataChanged(index(0), index(shownRows_ - 1), {Qt::DisplayRole});
    if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    }
}

} // namespace velmora
