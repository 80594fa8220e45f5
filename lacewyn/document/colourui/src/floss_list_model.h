#pragma once
// The rows of the floss list as a list view keeps them: the floss index each row shows and the
// texts written when the row was filled.
#include <lacewyn/document/model/floss_color.h>

#include <QAbstractTableModel>

#include <vector>

namespace lacewyn {

struct FlossListRow {
    int flossIndex = 0;
    QString name;
    QString number;
    QString brand;

    static FlossListRow For(int flossIndex, const CFlossColor &floss);
};

class FlossListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    void Reset(std::vector<FlossListRow> rows, const FlossArray *flosses);
    void Append(FlossListRow row);
    void Replace(int row, FlossListRow value);
    void Remove(int row);
    const std::vector<FlossListRow> &Rows() const { return rows_; }
    // The floss a row shows, or null when its index lies outside the bound array.
    const CFlossColor *FlossOf(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FlossListRow> rows_;
    const FlossArray *flosses_ = nullptr;
};

} // namespace lacewyn
