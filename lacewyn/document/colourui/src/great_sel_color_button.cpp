/*
 * Stacks a list and a colour grid over the same area, shows one at a time and passes colours and
 * selection to both. CreateChildren has to run before SetColors, SetCurSel or ShowList, which use
 * the children unchecked. A choice in either child comes out as the same clicked signal without an
 * index, so the receiver asks GetCurSel.
 */
#include <lacewyn/colourui/great_sel_color_button.h>

#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/sel_color.h>

#include <QResizeEvent>
#include <QSignalBlocker>

namespace lacewyn {

CGreatSelColorButton::CGreatSelColorButton(QWidget *parent) : QWidget(parent) {}

void CGreatSelColorButton::CreateChildren() {
    // A second call changes nothing, which keeps the signals from being connected twice.
    if (list_ != nullptr)
        return;
    list_ = new CColorsList(this);
    list_->setObjectName(QStringLiteral("33051"));
    list_->setGeometry(rect());
    list_->CreateColumns(width());
    grid_ = new CSelColor(this);
    grid_->setObjectName(QStringLiteral("33052"));
    grid_->setGeometry(rect());
    connect(list_, &CColorsList::flossSelected, this, [this](int flossIndex) {
        emit clicked();
        // The hidden grid follows each pick in the list, so switching back to it keeps the
        // selection.
        grid_->SetCurSel(flossIndex);
    });
    connect(grid_, &CSelColor::colorClicked, this, [this] { emit clicked(); });
    ShowList(false);
}

void CGreatSelColorButton::SetColors(int count, FlossArray *flosses) {
    list_->SetColors(count, flosses);
    grid_->SetColors(count, flosses);
}

void CGreatSelColorButton::SetCurSel(int flossIndex) {
    list_->SetCurSel(flossIndex);
    grid_->SetCurSel(flossIndex);
}

int CGreatSelColorButton::GetCurSel() const {
    if (list_ == nullptr)
        return -1;
    return listShown_ ? list_->GetSelected() : grid_->GetCurSel();
}

void CGreatSelColorButton::ShowList(bool list) {
    listShown_ = list;
    if (list) {
        // Picks made in the grid have not reached the list yet, so they are carried over before it
        // appears.
        list_->SetCurSel(grid_->GetCurSel());
        list_->show();
        grid_->hide();
    } else {
        list_->hide();
        grid_->show();
    }
}

void CGreatSelColorButton::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (list_ == nullptr)
        return;
    list_->setGeometry(rect());
    grid_->setGeometry(rect());
}

} // namespace lacewyn
