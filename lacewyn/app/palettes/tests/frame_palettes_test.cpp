/*
 * Runs the palettes against a real CMainFrame and a document with three flosses and one layer. The
 * tests change the document or click a palette button, then look at the docked colours bar, the
 * document's tool and the navigator frame. They show that the parts are wired together: content in
 * its dock, windows owned by the main window, and the view driving the navigator.
 */
#include "palette_test_support.h"

#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/colourui/sel_color.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/palettes/navigator_pal.h>
#include <lacewyn/palettes/tools_pal.h>

#include <QDockWidget>
#include <QTest>

namespace lacewyn::test {
namespace {

class FramePalettesTest : public PaletteTest {
protected:
    FramePalettesTest() {
        CSplashWnd::EnableSplashScreen(false);
        doc->m_params.flosses.resize(3);
        // Floss i gets symbol 10 + i, so the test that selects floss 2 expects symbol 12.
        for (int i = 0; i < 3; ++i) {
            doc->m_params.flosses[static_cast<size_t>(i)].number = 100 + i;
            doc->m_params.flosses[static_cast<size_t>(i)].symbol = 10 + i;
        }
        auto layer = std::make_unique<CLayer>(400, 300);
        layer->current = 1;
        doc->m_layers.push_back(std::move(layer));
        // Both planes are built from layer 0, so that layer must already be in the document.
        doc->m_pStitchImage = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->first, false));
        doc->m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->second, false));
        doc->m_nDisplayMode = DISPLAY_STITCHES;
        mainFrame = std::make_unique<CMainFrame>(doc.get());
        mainFrame->resize(800, 600);
        mainFrame->show();
        palettes = std::make_unique<FramePalettes>(*mainFrame);
    }
    ~FramePalettesTest() override {
        // The palettes were built on the main frame, so they go before it.
        palettes.reset();
        mainFrame.reset();
    }

    std::unique_ptr<CMainFrame> mainFrame;
    std::unique_ptr<FramePalettes> palettes;
};

TEST_F(FramePalettesTest, TheColoursBarIsTheContentOfDock424) {
    ASSERT_TRUE(palettes->ColorsBar());
    EXPECT_EQ(mainFrame->DockBar(kColorsBar)->widget(), palettes->ColorsBar());
    EXPECT_EQ(palettes->ColorsBar()->Grid().Count(), 3);

    doc->m_params.currentFloss = 2;
    palettes->UpdateCurrentColor(); // as the document refreshes the current floss
    EXPECT_EQ(palettes->ColorsBar()->Grid().GetCurSel(), 2);
    EXPECT_EQ(palettes->ColorsBar()->SymbolButton().Symbol(), 12);
}

TEST_F(FramePalettesTest, PalettesBelongToTheMainWindow) {
    palettes->Palettes().Show(Palette::Tools, *doc);
    FloatingPalette *tools = palettes->Palettes().Host().Window(Palette::Tools);
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->parentWidget(), mainFrame.get());
    // Button 1251 carries tool code 14 in ToolButtonTable, so the click must arrive in the
    // document as that tool.
    palettes->Palettes().Tools()->Buttons().button(1251)->click();
    EXPECT_EQ(doc->m_nTool, 14);
}

TEST_F(FramePalettesTest, TheNavigatorFollowsTheView) {
    ASSERT_TRUE(palettes->FirstView());
    const std::optional<QRect> canvas = palettes->FirstView()->CanvasClientRect();
    ASSERT_TRUE(canvas);
    EXPECT_GT(canvas->width(), 0);
    palettes->Palettes().Show(Palette::Navigator, *doc);
    // The palette has to be open before the update, since the navigator window is read right after
    // it.
    palettes->Palettes().UpdateNavigatorFromView();
    const RECT frame = palettes->Palettes().Navigator()->Navigator().ViewRect();
    EXPECT_GT(frame.right, frame.left);
}

} // namespace
} // namespace lacewyn::test
