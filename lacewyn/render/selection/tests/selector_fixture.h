#pragma once
// A document and a window-less view for the selection tool: a picture at a zoom, or a chart of
// 16-pixel cells at 1:1.
#include "doc/doc_fixtures.h"
#include "fake_tool_view.h"
#include "selection_masks.h"

#include <lacewyn/render/selection/tm_selector.h>

namespace lacewyn::testing_support {

class SelectorTest : public DocTest {
protected:
    // A picture of width x height shown at numerator:denominator, being edited.
    void UsePicture(int width, int height, int numerator = 1000, int denominator = 1000) {
        selector.SetView(nullptr, nullptr); // the old view and document go
        doc = NewChart(4, 4);
        doc->m_nDisplayMode = DISPLAY_PICTURE;
        doc->m_pPicture = WAPtr(new KvWA2000::WA(WA_RGB, width, height, nullptr, false));
        doc->m_pEditedPicture = doc->m_pPicture;
        doc->m_bPictureEditing = true;
        view = std::make_unique<FakeToolView>(1, 1);
        view->geometry.chartMode = false;
        view->geometry.documentSize = QSize(width, height);
        view->geometry.numerator = numerator;
        view->geometry.denominator = denominator;
        selector.SetChart(false);
        area = {0, 0, width, height};
    }
    void UseChart(int columns, int rows) {
        selector.SetView(nullptr, nullptr);
        doc = NewChart(columns, rows);
        view = std::make_unique<FakeToolView>(columns, rows);
        selector.SetChart(true);
        area = {0, 0, columns, rows};
    }

    void Down(QPoint p) { selector.OnMouseDown(0, p, *view, *doc); }
    void Move(QPoint p) { selector.OnMouseMove(0, p, *view, *doc); }
    void Up(QPoint p) { selector.OnMouseUp(0, p, *view, *doc); }
    void DoubleClick(QPoint p) { selector.OnDoubleClick(0, p, *view, *doc); }
    void Drag(QPoint from, QPoint to) {
        Down(from);
        Move((from + to) / 2);
        Move(to);
        Up(to);
    }
    PixelSet Selected() const { return SelectedPixels(doc->m_selection, area); }

    CSelectParams params;
    CTmSelector selector{params};
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<FakeToolView> view;
    VXRect area{};
};

} // namespace lacewyn::testing_support
