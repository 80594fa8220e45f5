#pragma once
// Paints one cell of the floss list: the swatch on white in the colour column, shortened
// left-aligned text on the row's background elsewhere.
#include <QStyledItemDelegate>

namespace lacewyn {

class FlossListModel;

class FlossRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FlossRowDelegate(const FlossListModel &model, QObject *parent)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const FlossListModel &model_;
};

} // namespace lacewyn
