/*
 * Checks the layers palette: how its list maps pixels to layers, how clicks and scrolling act on
 * it, and how its context menu reaches the main window. The list runs from the last layer at the
 * top down to layer 0, in rows of 64 pixels, and many expected numbers follow from that. The
 * fixture gives a document a chosen number of layers and opens the palette on it; the loading box
 * is tested at the end on its own.
 */
#include "palette_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/palettes/layers_palette.h>

#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

namespace lacewyn::test {
namespace {

class LayersPaletteTest : public PaletteTest {
protected:
    void AddLayers(int count) {
        for (int i = 0; i < count; ++i)
            doc->m_layers.push_back(std::make_unique<CLayer>(10, 10));
        // Layer 0 starts as the current one, so count must be at least 1.
        doc->m_layers.front()->current = 1;
    }
    CLayersPalette *Open() {
        auto *palette = new CLayersPalette(*doc, frame, &open, &frame.main);
        palette->show();
        return palette;
    }
    static void ClickList(CLayersWnd &list, QPoint point) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
    }

    bool open = false;
};

TEST_F(LayersPaletteTest, TheLastLayerSitsInTheTopRowAndBelowTheRowsIsNoLayer) {
    AddLayers(3);
    CLayersPalette *palette = Open();
    const CLayersWnd &list = palette->List();
    struct Case {
        int y;
        int index;
    };
    // Row boundaries of three layers: y 0 to 63 is layer 2, 64 to 127 layer 1, 128 to 191 layer 0.
    // From 192 on there is no row and the result is 3, the layer count.
    for (const Case &c : {Case{0, 2}, Case{63, 2}, Case{64, 1}, Case{130, 0}, Case{191, 0}, Case{192, 3}})
        EXPECT_EQ(list.LayerIndexAt(c.y), c.index) << c.y;
    EXPECT_EQ(list.Metrics().RowRect(2).top(), 0);
    // One pixel more than the pitch of 64, so the last line of a row is also the first line of the
    // row below.
    EXPECT_EQ(list.Metrics().RowRect(2).height(), 65);
    EXPECT_EQ(list.Metrics().RowRect(0).top(), 128);
}

TEST_F(LayersPaletteTest, TheVisibilityBoxTogglesAndTheRestOfTheRowMakesCurrent) {
    AddLayers(3);
    CLayersPalette *palette = Open();
    CLayersWnd &list = palette->List();
    const QPoint box = list.Metrics().VisibilityBox(2).center();

    ClickList(list, box);
    EXPECT_EQ(doc->GetLayer(2)->visible, 0);
    // Toggling visibility must not also select: layer 0 is still current.
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 0);

    // In the top row but outside the box, so layer 2 becomes current and keeps its hidden state.
    ClickList(list, QPoint(40, 10));
    EXPECT_EQ(doc->GetLayer(2)->visible, 0);
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 2);

    ClickList(list, box);
    EXPECT_EQ(doc->GetLayer(2)->visible, 1);
    // Below the last row nothing changes.
    ClickList(list, QPoint(40, 3 * kLayerRowPitch + 5));
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 2);
}

TEST_F(LayersPaletteTest, ScrollingMovesWholeRowsAndStaysInTheRange) {
    AddLayers(12);
    CLayersPalette *palette = Open();
    CLayersWnd &list = palette->List();
    QScrollBar &bar = *list.verticalScrollBar();
    const int height = list.viewport()->height();
    EXPECT_EQ(bar.maximum(), 12 * kLayerRowPitch - height);
    EXPECT_EQ(bar.pageStep(), height);

    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step is one row of 64 pixels, which puts layer 10 at the top instead of 11.
    EXPECT_EQ(list.ScrollPosition(), 64);
    EXPECT_EQ(list.LayerIndexAt(0), 10);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    // A further step at either end must leave the position there.
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(list.ScrollPosition(), bar.maximum());
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(list.ScrollPosition(), 0);
}

TEST_F(LayersPaletteTest, FewRowsGiveAZeroRange) {
    AddLayers(1);
    CLayersPalette *palette = Open();
    EXPECT_EQ(palette->List().verticalScrollBar()->maximum(), 0);
}

TEST_F(LayersPaletteTest, OnlyTheHeightResizesAndTheListFollowsIt) {
    AddLayers(2);
    CLayersPalette *palette = Open();
    EXPECT_EQ(palette->minimumWidth(), palette->maximumWidth());
    const QRect before = palette->List().geometry();
    const int rightMargin = palette->width() - before.right();
    const int bottomMargin = palette->height() - before.bottom();

    // The extra 50 pixels of width are refused, so the margins stay as they were while the list
    // grows by the 100 of height.
    palette->resize(palette->width() + 50, palette->height() + 100);
    const QRect after = palette->List().geometry();
    EXPECT_EQ(after.topLeft(), before.topLeft());
    EXPECT_EQ(after.width(), before.width());
    EXPECT_EQ(after.height(), before.height() + 100);
    EXPECT_EQ(palette->width() - after.right(), rightMargin);
    EXPECT_EQ(palette->height() - after.bottom(), bottomMargin);
}

TEST_F(LayersPaletteTest, HeaderHasThreeCentredColumns) {
    CLayersPalette *palette = Open();
    QHeaderView &header = palette->Header();
    ASSERT_EQ(header.count(), 3);
    EXPECT_EQ(header.sectionSize(0), 50);
    EXPECT_EQ(header.sectionSize(1), 64);
    EXPECT_EQ(header.sectionSize(2), 64);
    EXPECT_EQ(header.model()->headerData(1, Qt::Horizontal).toString(), "Preview");
}

TEST_F(LayersPaletteTest, RightClickSendsTheChosenLayerCommandToTheMainWindow) {
    AddLayers(2);
    CLayersPalette *palette = Open();
    QStringList shown;
    palette->SetMenuRunner([&](QMenu &menu, QPoint) {
        for (const QAction *action : menu.actions())
            shown << action->text();
        // Acts as the user picking the third entry, Up; its action data is the command that goes
        // to the frame.
        return menu.actions().at(2)->data().toInt();
    });
    QTest::mouseClick(palette->List().viewport(), Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_EQ(shown, QStringList({"&Show/hide object/layer", "&Delete object/layer", "Object/layer &Up",
                                  "Object/layer Do&wn", "&Convert text object"}));
    EXPECT_EQ(frame.commands, std::vector<int>{kLayerUp});

    palette->SetMenuRunner([](QMenu &, QPoint) { return 0; }); // dismissed
    QTest::mouseClick(palette, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(frame.commands.size(), 1u);
}

TEST(LoadingBox, ShowsAtOnceAndGoesWithTheObject) {
    TestAppContext app;
    ScopedApp scope(app);
    auto box = std::make_unique<CLoadingDlg>();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), nullptr);
    // QPointer turns null when its object is destroyed, which proves that the box is gone.
    const QPointer<CLoadingDlg> watch(box.get());
    box.reset();
    EXPECT_TRUE(watch.isNull());
}

} // namespace
} // namespace lacewyn::test
