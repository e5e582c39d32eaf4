// A multi-column list box: items run down a column and on at the top of the next.
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include "common.h"

namespace platform::backend::qt {

namespace {

class ListBox;

// The items, and what assistive technology calls each (the list view's cells ask for it).
class ItemModel final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    void SetNames(QStringList names) { names_ = std::move(names); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::AccessibleTextRole && index.row() < names_.size()) {
            return names_[index.row()];
        }
        return QStringListModel::data(index, role);
    }

private:
    QStringList names_;
};

// Paints an item in its cell as it is: the default delegate would elide text in cells this narrow.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject* parent, const ListBox& list) : QStyledItemDelegate(parent), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        }
        painter->setFont(option.font);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Text));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    const ListBox& list_;
};

// Items run down a column and on at the top of the next; Columns columns of equal width share
// the client width, and a horizontal scroll bar shows when more are needed.
class ListBox final : public Control<QListView, ListBoxPeer> {
public:
    ListBox(QWidget* parent, TListBox& control)
        : Control(parent, control, QPalette::Text, QPalette::Base), model_(new ItemModel(this)) {
        setModel(model_);
        setItemDelegate(new CellDelegate(this, *this));
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSpacing(0);
    }

    void SetColumns(int columns) override {
        columns_ = columns;  // at least one: the layer's rule
        scheduleDelayedItemsLayout();
    }
    void SetItemHeight(int height) override {
        itemHeight_ = height;
        scheduleDelayedItemsLayout();
    }
    void SetItems(const std::vector<std::string>& items) override {
        QStringList list;
        list.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) {
            list << FromUtf8(item);
        }
        model_->setStringList(list);
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    void SetItemNames(const std::vector<std::string>& names) override {
        QStringList list;
        list.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& name : names) {
            list << FromUtf8(name);
        }
        model_->SetNames(std::move(list));
    }

    QSize CellSize() const { return {viewport()->width() / columns_, itemHeight_}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        scheduleDelayedItemsLayout();  // the column width follows the client width
    }

private:
    ItemModel* model_;
    int columns_ = 1;
    int itemHeight_ = 13;
};

QSize CellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return list_.CellSize();
}

}  // namespace

std::unique_ptr<ListBoxPeer> NewListBoxPeer(QWidget* parent, TListBox& control) {
    return std::make_unique<ListBox>(parent, control);
}

}  // namespace platform::backend::qt
