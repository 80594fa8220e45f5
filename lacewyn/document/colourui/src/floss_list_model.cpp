/*
 * Keeps the rows of a floss list as ready-made texts plus an index into a floss array that belongs
 * to someone else. Views read the texts through data(), while FlossOf() follows the index back to
 * the floss itself. Reset, Append, Replace and Remove announce their changes to attached views, so
 * row edits have to go through them.
 */
#include "floss_list_model.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_rules.h>

namespace lacewyn {

FlossListRow FlossListRow::For(int flossIndex, const CFlossColor &floss) {
    return {flossIndex, floss.name, QString::number(floss.number), floss.brandName};
}

void FlossListModel::Reset(std::vector<FlossListRow> rows, const FlossArray *flosses) {
    beginResetModel();
    rows_ = std::move(rows);
    // Only the pointer is kept, so the array must stay alive until the next Reset.
    flosses_ = flosses;
    endResetModel();
}

void FlossListModel::Append(FlossListRow row) {
    const int at = static_cast<int>(rows_.size());
    // The range is inclusive, so a single row has equal ends: with 3 rows present, the new one is
    // announced as 3 to 3.
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

// A bad row throws from at() before any signal goes out.
void FlossListModel::Replace(int row, FlossListRow value) {
    rows_.at(static_cast<size_t>(row)) = std::move(value);
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

// The row must exist, as nothing is checked before the erase.
void FlossListModel::Remove(int row) {
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

const CFlossColor *FlossListModel::FlossOf(int row) const {
    if (flosses_ == nullptr || row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    // The array may have shrunk since the row was filled, so the stored index is checked against
    // its present size.
    const int index = rows_[static_cast<size_t>(row)].flossIndex;
    return index >= 0 && index < static_cast<int>(flosses_->size()) ? &(*flosses_)[static_cast<size_t>(index)]
                                                                    : nullptr;
}

int FlossListModel::rowCount(const QModelIndex &parent) const {
    // A table's cells have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FlossListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant FlossListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const FlossListRow &row = rows_.at(static_cast<size_t>(index.row()));
    switch (index.column()) {
    case kColumnColour:
    case kColumnName:
        return row.name; // column 0 holds the name but draws only the swatch
    case kColumnNumber:
        return row.number;
    case kColumnBrand:
        return row.brand;
    default:
        return {};
    }
}

QVariant FlossListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static constexpr int kHeaderStrings[kColumns] = {123, 125, 132, 135};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    return App().LoadString(kHeaderStrings[section]);
}

} // namespace lacewyn
