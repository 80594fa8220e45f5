#pragma once
// The details list of floss colours: a swatch, the name, the catalogue number and the brand per
// row. A header click sorts the rows and reorders the caller's floss array to match.
#include <lacewyn/document/model/floss_color.h>

#include <QTreeView>

#include <array>
#include <memory>

namespace lacewyn {

class FlossListModel;

class __attribute__((visibility("default"))) CColorsList : public QTreeView {
    Q_OBJECT
public:
    explicit CColorsList(QWidget *parent = nullptr);
    ~CColorsList() override;

    // Shows rows 0..count-1 of flosses (not owned; must outlive the list or the next call).
    void SetColors(int count, FlossArray *flosses);
    // Appends a row for the floss the caller has just appended to the bound array; selects it.
    void AddColor(const CFlossColor &floss);
    // Rewrites the texts of row when it is the selected row.
    void UpdateColor(int row, const CFlossColor &floss);
    // Deletes the selected row (not the floss) and selects the row above it.
    void DeleteSelected();
    void CreateColumns(int width);
    // The floss index of the selected row, or -1.
    int GetSelected() const;
    // Selects the row showing the floss index; nothing when none shows it.
    void SetCurSel(int flossIndex);
    // Sorts by column as a header click does.
    void OnColumnClick(int column);

    int Count() const { return count_; }
    // The floss index a row shows.
    int RowData(int row) const;
    int RowCount() const;

signals:
    // The user selected a row (click or key); programmatic selection stays silent.
    void flossSelected(int flossIndex);

private:
    void SelectRow(int row);
    int SelectedRow() const;

    int count_ = 0;
    FlossArray *flosses_ = nullptr;
    std::array<int, 10> sortFlags_{};
    int sortColumn_ = 0;
    std::unique_ptr<FlossListModel> model_;
};

} // namespace lacewyn
