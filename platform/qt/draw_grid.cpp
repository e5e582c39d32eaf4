// A grid of cells under column headings and beside row headings: Qt's table widget, whose
// headers and items assistive technology reads as a table's.
#include <QHeaderView>
#include <QTableWidget>

#include "common.h"

namespace platform::backend::qt {

namespace {

class DrawGrid final : public Control<QTableWidget, DrawGridPeer> {
public:
    DrawGrid(QWidget* parent, TDrawGrid& control)
        : Control(parent, control, QPalette::Text, QPalette::Base) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::StrongFocus);
        setCornerButtonEnabled(false);
        setWordWrap(false);
        setTextElideMode(Qt::ElideNone);  // a cell shows its whole text, marks and all
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    void SetShape(int cols, int rows, int colWidth, int rowHeight) override {
        clear();
        setColumnCount(cols);
        setRowCount(rows);
        horizontalHeader()->setDefaultSectionSize(colWidth);
        verticalHeader()->setDefaultSectionSize(rowHeight);
        horizontalHeader()->setFixedHeight(rowHeight);
        verticalHeader()->setFixedWidth(colWidth);
        setCurrentCell(-1, -1);  // no cell cursor: the keys move through the steps
    }

    void SetCells(const std::vector<Cell>& cells) override {
        for (const Cell& cell : cells) {
            if (cell.Row < 0) {
                setHorizontalHeaderItem(cell.Col, new QTableWidgetItem(FromUtf8(cell.Text)));
                continue;
            }
            if (cell.Col < 0) {
                setVerticalHeaderItem(cell.Row, new QTableWidgetItem(FromUtf8(cell.Text)));
                continue;
            }
            QTableWidgetItem* shown = item(cell.Row, cell.Col);
            if (shown == nullptr) {
                shown = new QTableWidgetItem;
                shown->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                setItem(cell.Row, cell.Col, shown);
            }
            shown->setText(FromUtf8(cell.Text));
            shown->setBackground(ToQColor(cell.Color));
            shown->setForeground(ToQColor(cell.FontColor));
            QFont bold = font();
            bold.setBold(cell.Bold);
            shown->setFont(bold);
        }
    }
};

}  // namespace

std::unique_ptr<DrawGridPeer> NewDrawGridPeer(QWidget* parent, TDrawGrid& control) {
    return std::make_unique<DrawGrid>(parent, control);
}

}  // namespace platform::backend::qt
