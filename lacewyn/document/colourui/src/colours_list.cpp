/*
 * Shows flosses as rows of a flat tree view, where each row carries the index of its floss in an
 * array owned by the caller. SetColors binds that array, and a click on a column header sorts the
 * rows and then the array itself, so the caller's order changes too. The array therefore has to
 * stay alive while it is bound. Selection changes reach the outside as flossSelected with a floss
 * index, and the methods that must stay silent block the view's signals while they work.
 */
#include <lacewyn/colourui/colours_list.h>

#include "floss_list_model.h"
#include "floss_row_delegate.h"

#include <lacewyn/colourui/colour_rules.h>

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace lacewyn {

CColorsList::CColorsList(QWidget *parent) : QTreeView(parent), model_(std::make_unique<FlossListModel>()) {
    setModel(model_.get());
    setItemDelegate(new FlossRowDelegate(*model_, this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CColorsList::OnColumnClick);
    // This still runs while a QSignalBlocker holds the view, because the selection model is a
    // separate object; the blocker then suppresses only the flossSelected emitted here.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int selected = GetSelected();
        if (selected >= 0)
            emit flossSelected(selected);
    });
    CreateColumns(width());
}

CColorsList::~CColorsList() {
    setModel(nullptr); // the view lets go of the model before the model goes
}

void CColorsList::SetColors(int count, FlossArray *flosses) {
    const QSignalBlocker blocker(this);
    // The count is cut to the array's size, so no row can point past its end; a null array gives
    // an empty list.
    count_ = flosses == nullptr ? 0 : std::clamp(count, 0, static_cast<int>(flosses->size()));
    flosses_ = flosses;
    std::vector<FlossListRow> rows;
    for (int i = 0; i < count_; ++i)
        rows.push_back(FlossListRow::For(i, (*flosses)[static_cast<size_t>(i)]));
    model_->Reset(std::move(rows), flosses);
}

// Only the row is added, not an element of the bound array. The row takes the current row count as
// its floss index, and selecting it emits flossSelected because nothing is blocked here.
void CColorsList::AddColor(const CFlossColor &floss) {
    const int row = RowCount();
    model_->Append(FlossListRow::For(row, floss));
    SelectRow(row);
}

void CColorsList::UpdateColor(int row, const CFlossColor &floss) {
    // Only the selected row can be updated; a call for another row is ignored.
    if (row < 0 || row != SelectedRow())
        return;
    model_->Replace(row, FlossListRow::For(RowData(row), floss));
    viewport()->update();
}

void CColorsList::DeleteSelected() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QSignalBlocker blocker(this);
    model_->Remove(row);
    if (RowCount() > 0)
        SelectRow(std::max(0, row - 1));
}

void CColorsList::CreateColumns(int width) {
    const int w = width - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The scroll bar's width is set aside first. A remaining width of 400 gives 50, 150, 50 and
    // 150; very narrow views would give negative widths, hence the floor of 0 below.
    const int c = w / 8;
    const int half = (w - 2 * c) / 2;
    const int widths[FlossListModel::kColumns] = {c, half, c, half};
    for (int column = 0; column < FlossListModel::kColumns; ++column)
        setColumnWidth(column, std::max(0, widths[column]));
}

int CColorsList::GetSelected() const {
    const int row = SelectedRow();
    return row < 0 ? -1 : RowData(row);
}

void CColorsList::SetCurSel(int flossIndex) {
    const auto &rows = model_->Rows();
    // Looks for the floss index, not the row number. An unknown index leaves the selection as it
    // was.
    const auto found = std::ranges::find(rows, flossIndex, &FlossListRow::flossIndex);
    if (found == rows.end())
        return;
    const QSignalBlocker blocker(this);
    SelectRow(static_cast<int>(found - rows.begin()));
}

void CColorsList::OnColumnClick(int column) {
    if (column < 0 || column >= static_cast<int>(sortFlags_.size()))
        return;
    sortColumn_ = column;
    // Each column keeps its own direction, which flips on every click on that column.
    sortFlags_[static_cast<size_t>(column)] ^= 1;
    const bool ascending = sortFlags_[static_cast<size_t>(column)] != 0;
    const int selectedFloss = GetSelected();

    std::vector<FlossListRow> rows = model_->Rows();
    const auto flossOf = [this](const FlossListRow &row) -> const CFlossColor & {
        return FlossAt(*flosses_, row.flossIndex);
    };
    if (flosses_ != nullptr) {
        // The sort is stable and descending order tests for greater instead of reversing the
        // result, so equal flosses keep their previous order in both directions.
        std::ranges::stable_sort(rows, [&](const FlossListRow &a, const FlossListRow &b) {
            const int order = CompareFlosses(column, flossOf(a), flossOf(b));
            return ascending ? order < 0 : order > 0;
        });
    }
    // The bound array follows the displayed order, and each row names its own position.
    int newSelected = -1;
    if (flosses_ != nullptr) {
        // The new order is built in a separate array because flossOf still reads the old one
        // through the old indices. Each row's index is compared and used before it is overwritten.
        // Rows with indices 2, 0, 1 over A, B, C produce C, A, B, and the rows become 0, 1, 2; a
        // selected A ends up in row 1.
        FlossArray reordered;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].flossIndex == selectedFloss)
                newSelected = static_cast<int>(i);
            reordered.push_back(flossOf(rows[i]));
            rows[i].flossIndex = static_cast<int>(i);
        }
        // Flosses beyond the displayed rows are carried over at the end, so sorting does not
        // shorten the array.
        for (size_t i = rows.size(); i < flosses_->size(); ++i)
            reordered.push_back((*flosses_)[i]);
        *flosses_ = std::move(reordered);
    }
    const QSignalBlocker blocker(this);
    model_->Reset(std::move(rows), flosses_);
    if (newSelected >= 0)
        SelectRow(newSelected);
}

int CColorsList::RowData(int row) const {
    return model_->Rows().at(static_cast<size_t>(row)).flossIndex;
}

int CColorsList::RowCount() const {
    return static_cast<int>(model_->Rows().size());
}

void CColorsList::SelectRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    // Whole rows are selected because SelectedRow asks for selectedRows, which reports only rows
    // selected in every column.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int CColorsList::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

} // namespace lacewyn
