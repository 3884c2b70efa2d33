#pragma once

// The phrase list as a list model over the Workspace's entries, which stay the one
// store of the phrase texts. The entries change first and the model is told after,
// so it keeps its own count of the rows the view knows about.

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace velmora {

class PhraseListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PhraseListModel(const std::vector<std::string>& entries, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Brings the rows in line with the entries after they were added, replaced or cleared.
    void refresh();

private:
    const std::vector<std::string>& entries_;
    int shownRows_ = 0;
};

} // namespace velmora
