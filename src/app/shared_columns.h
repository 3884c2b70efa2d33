#pragma once

// Two columns of a grid that share the width the other columns leave, in the proportion
// the translator last gave them by dragging the border between them, as the window
// grows or shrinks: the grid's Original and Translation, which nothing pushes off the
// right edge. The second of them stretches over what the first leaves.

#include <QObject>

class QTableView;

namespace velmora {

class SharedColumns : public QObject {
public:
    SharedColumns(QTableView& view, int first, int second);

    // The first column's part of the width the two share, from 0 to 1.
    [[nodiscard]] double share() const { return share_; }
    void setShare(double share);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width the two share: the viewport's, less the other columns'.
    [[nodiscard]] int sharedWidth() const;
    // The first column's width from the share.
    void fit();
    void columnResized(int column, int newSize);

    QTableView& view_;
    int first_;
    int second_;
    double share_ = 0.5;
    bool fitting_ = false; // the column is resized by fit(), not by the translator
};

} // namespace velmora
