#include "app/line_length_column.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "app/form_style.h"
#include "app/phrase_memo.h"

namespace velmora {

namespace {

constexpr int CircleDiameter = 14;
constexpr int FourthLine = int(MaxPhraseLines);

QPixmap redCircle(int diameter)
{
    QPixmap pixmap(diameter, diameter);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RedColour);
    painter.drawEllipse(0, 0, diameter, diameter);
    return pixmap;
}

} // namespace

LineLengthColumn::LineLengthColumn(PhraseMemo& memo, QWidget* parent) : QWidget(parent), memo_(memo)
{
    setObjectName("LineLengths");
    // Three digits and a little air, as wide as the lengths beside the memo always were.
    setFixedWidth(std::max(32, fontMetrics().horizontalAdvance("0000")));

    circle_ = new QLabel(this);
    circle_->setObjectName("Shape1");
    circle_->setPixmap(redCircle(CircleDiameter));
    circle_->resize(CircleDiameter, CircleDiameter);
    circle_->hide();

    connect(&memo_, &QPlainTextEdit::updateRequest, this, &LineLengthColumn::follow);
    connect(memo_.verticalScrollBar(), &QScrollBar::valueChanged, this, &LineLengthColumn::follow);
}

void LineLengthColumn::showCheck(const PhraseCheck& check)
{
    check_ = check;
    circle_->setVisible(check.tooManyLines);
    follow();
}

int LineLengthColumn::viewportTop() const
{
    return memo_.viewport()->mapTo(window(), QPoint()).y() - mapTo(window(), QPoint()).y();
}

std::vector<LineLengthColumn::LengthMark> LineLengthColumn::marks() const
{
    std::vector<LengthMark> marks;
    const int top = viewportTop();
    for (const PhraseMemo::LineRow& row : memo_.rowsInView()) {
        const size_t line = size_t(row.line);
        if (line >= check_.lines || line >= check_.lengths.size())
            continue;
        const QColor hue = check_.tooLong[line] ? RedColour : BlueColour;
        marks.push_back({row.line, QString::number(check_.lengths[line]),
                         readableAgainst(hue, palette().color(QPalette::Window)),
                         QRect(2, top + row.top, width() - 2, row.height)});
    }
    return marks;
}

void LineLengthColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Nothing is painted over the memo's frame, where a line scrolled half out of view would show.
    const int top = viewportTop();
    painter.setClipRect(0, top, width(), memo_.viewport()->height());
    for (const LengthMark& mark : marks()) {
        painter.setPen(mark.colour);
        painter.drawText(mark.rect, Qt::AlignLeft | Qt::AlignVCenter, mark.text);
    }
}

void LineLengthColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    follow();
}

void LineLengthColumn::follow()
{
    update();
    // The circle stands beside the fourth line; scrolled out of view, at the edge it went
    // past, so that it is never lost while the line is there.
    const int top = viewportTop();
    const int bottom = top + memo_.viewport()->height() - CircleDiameter;
    int y = bottom;
    for (const PhraseMemo::LineRow& row : memo_.rowsInView()) {
        if (row.line == FourthLine) {
            y = top + row.top + (row.height - CircleDiameter) / 2;
            break;
        }
        if (row.line > FourthLine) {
            y = top;
            break;
        }
    }
    circle_->move(2, std::clamp(y, top, std::max(top, bottom)));
}

} // namespace velmora
