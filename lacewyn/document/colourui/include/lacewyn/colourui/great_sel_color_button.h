#pragma once
// The colour selector control: the details list and the colour grid over one floss array, one
// of them visible at a time, keeping the same selection.
#include <lacewyn/document/model/floss_color.h>

#include <QWidget>

namespace lacewyn {

class CColorsList;
class CSelColor;

class __attribute__((visibility("default"))) CGreatSelColorButton : public QWidget {
    Q_OBJECT
public:
    explicit CGreatSelColorButton(QWidget *parent = nullptr);

    // Creates the list and the grid over the whole control; the grid is shown.
    void CreateChildren();
    void SetColors(int count, FlossArray *flosses);
    void SetCurSel(int flossIndex);
    int GetCurSel() const;
    // true shows the list (selecting the grid's selection in it), false the grid.
    void ShowList(bool list);
    bool ListShown() const { return listShown_; }

    CColorsList *List() const { return list_; }
    CSelColor *Grid() const { return grid_; }

signals:
    // The user picked a floss in the list or the grid.
    void clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CColorsList *list_ = nullptr;
    CSelColor *grid_ = nullptr;
    bool listShown_ = false;
};

} // namespace lacewyn
