/*
 * Checks the floss colour panel in both of its hosts, the docked bar and the floating palette, by
 * running the same tests once for either. The fixture fills a document with three flosses and
 * opens the host; the tests then click or call the panel and read the result from the document,
 * the panel's controls and the frame's counters. Dialogs are replaced by callbacks, so adding a
 * floss or choosing a symbol needs no user. The last tests cover a bar without parameters, the
 * palette's keys and the symbol search by themselves.
 */
#include "palette_test_support.h"

#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/colourui/sel_color.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/palettes/colors_pal.h>

#include <QLabel>
#include <QTest>

namespace lacewyn::test {
namespace {

class BeepCounter : public QuietDocumentUi {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

CFlossColor Floss(const char *name, int number, int symbol, uint8_t red) {
    CFlossColor floss;
    floss.brandName = QStringLiteral("Basic");
    floss.name = QString::fromLatin1(name);
    floss.number = number;
    floss.symbol = symbol;
    floss.red = red;
    return floss;
}

enum class Host { Bar, Palette };

class ColorsPanelTest : public PaletteTest, public ::testing::WithParamInterface<Host> {
protected:
    ColorsPanelTest() {
        doc->SetUi(&ui);
        // Symbols 0, 2 and 3 leave 1 as the lowest free one, which the add test relies on; floss 1
        // starts as current.
        doc->m_params.flosses = {Floss("Black", 310, 0, 0), Floss("Red", 321, 2, 200),
                                 Floss("Blue", 820, 3, 20)};
        doc->m_params.currentFloss = 1;
        if (GetParam() == Host::Bar) {
            bar = new CColorsBar(frame, &frame.main);
            bar->UpdateSelection(doc.get(), &doc->m_params);
            bar->Initialize();
            panel = bar;
        } else {
            palette = new CColorsPal(&doc->m_params, doc.get(), frame, &open, &frame.main);
            palette->show();
            panel = &palette->Panel();
        }
        // Opening a host may itself report a colour change, so the count restarts and the tests
        // see just their own updates.
        frame.currentColorUpdates = 0;
    }

    // A viewport point of the grid cell showing index.
    QPoint CellPoint(int index) const {
        // Asks the grid's own hit test at every fourth pixel, so no cell size is assumed beyond
        // being at least four pixels wide and high. A missing cell is recorded as a failure and
        // gives a null point.
        const CSelColor &grid = panel->Grid();
        for (int y = 1; y < grid.viewport()->height(); y += 4)
            for (int x = 1; x < grid.viewport()->width(); x += 4)
                if (grid.HitTest({x, y}) == index)
                    return {x, y};
        ADD_FAILURE() << "no cell for " << index;
        return {};
    }

    BeepCounter ui;
    bool open = false;
    CColorsBar *bar = nullptr;
    CColorsPal *palette = nullptr;
    ColorsPanel *panel = nullptr;
};

TEST_P(ColorsPanelTest, AClickMakesTheFlossCurrentAndShowsItsSymbol) {
    QTest::mouseClick(panel->Grid().viewport(), Qt::LeftButton, {}, CellPoint(2));
    EXPECT_EQ(doc->m_params.currentFloss, 2);
    EXPECT_EQ(panel->SymbolButton().Symbol(), 3);
    EXPECT_EQ(frame.currentColorUpdates, 1);
    if (QLabel *text = panel->Description()) {
        EXPECT_EQ(text->text(), "Blue, Catalog No - 820, Brand - Basic");
    }
}

TEST_P(ColorsPanelTest, ASelectionPastTheEndFallsBackToTheLastFloss) {
    // Index 7 is past the three flosses, so the panel must settle on index 2.
    panel->Grid().SetCurSel(7);
    panel->OnColorSelected();
    EXPECT_EQ(panel->Grid().GetCurSel(), 2);
    EXPECT_EQ(doc->m_params.currentFloss, 2);

    // With no floss left there is no last one to fall back to: the grid and the symbol must both
    // show -1.
    doc->m_params.flosses.clear();
    doc->m_params.currentFloss = 0;
    panel->UpdateSelection();
    panel->OnColorSelected();
    EXPECT_EQ(panel->Grid().GetCurSel(), -1);
    EXPECT_EQ(panel->SymbolButton().Symbol(), -1);
}

TEST_P(ColorsPanelTest, AnEqualFlossAddsNothing) {
    panel->SetAddDialog([](CLacewyn40Doc *, const CStitchParams &) {
        return std::optional<CFlossColor>(Floss("Red", 321, 77, 200)); // the symbol does not count
    });
    panel->AddButton().click();
    // Symbol 77 differs from the stored 2, yet the floss must count as a duplicate and leave the
    // list and the frame untouched.
    EXPECT_EQ(doc->m_params.FlossCount(), 3);
    EXPECT_EQ(frame.currentColorUpdates, 0);
}

TEST_P(ColorsPanelTest, ANewFlossTakesTheLowestUnusedSymbolAndBecomesCurrent) {
    panel->SetAddDialog([](CLacewyn40Doc *, const CStitchParams &) {
        return std::optional<CFlossColor>(Floss("Green", 700, -1, 10));
    });
    panel->AddButton().click();
    ASSERT_EQ(doc->m_params.FlossCount(), 4);
    EXPECT_EQ(doc->m_params.flosses.back().symbol, 1);
    EXPECT_EQ(doc->m_params.currentFloss, 3);
    EXPECT_EQ(panel->Grid().GetCurSel(), 3);
    EXPECT_EQ(panel->SymbolButton().Symbol(), 1);
    EXPECT_GE(frame.currentColorUpdates, 1);
}

TEST_P(ColorsPanelTest, AFullListRefusesTheAddWithABeep) {
    // The list is filled exactly to the limit; the panel must refuse before asking, so the dialog
    // callback may not run.
    doc->m_params.flosses.clear();
    for (int i = 0; i < kMaxFlosses; ++i)
        doc->m_params.flosses.push_back(Floss("F", i, i, static_cast<uint8_t>(i)));
    int asked = 0;
    panel->SetAddDialog([&](CLacewyn40Doc *, const CStitchParams &) {
        ++asked;
        return std::optional<CFlossColor>(Floss("New", 9999, -1, 1));
    });
    panel->AddButton().click();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(doc->m_params.FlossCount(), kMaxFlosses);
    EXPECT_EQ(ui.beeps, 1);
}

TEST_P(ColorsPanelTest, UpdatingTheSelectionFromTheFrameDoesNotLoop) {
    int depth = 0;
    frame.onUpdateCurrentColor = [&] {
        ++depth;
        // Stops a runaway recursion early: the callback refreshes the panel, which could report a
        // colour update again and re-enter it.
        ASSERT_LT(depth, 3);
        panel->UpdateSelection(); // the main frame refreshes its floss displays
    };
    QTest::mouseClick(panel->Grid().viewport(), Qt::LeftButton, {}, CellPoint(0));
    EXPECT_EQ(frame.currentColorUpdates, 1);
    EXPECT_EQ(doc->m_params.currentFloss, 0);
}

TEST_P(ColorsPanelTest, UpdateSelectionShowsTheCurrentFlossSymbol) {
    doc->m_params.currentFloss = 0;
    panel->UpdateSelection();
    EXPECT_EQ(panel->Grid().GetCurSel(), 0);
    EXPECT_EQ(panel->SymbolButton().Symbol(), 0);
    // Only the palette makes the selection current through the handler.
    EXPECT_EQ(frame.currentColorUpdates, GetParam() == Host::Palette ? 1 : 0);
}

TEST_P(ColorsPanelTest, TheSymbolDialogIsOfferedOnlyWithAFlossSelected) {
    int asked = 0;
    panel->SetSymbolsDialog([&](FlossArray &flosses, int index, int symbol) {
        ++asked;
        EXPECT_EQ(index, 1);
        EXPECT_EQ(symbol, 2);
        flosses[static_cast<size_t>(index)].symbol = 9;
        // Returning true tells the panel that the symbol changed, so its button must show 9
        // afterwards.
        return true;
    });
    panel->SymbolButton().click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(panel->SymbolButton().Symbol(), 9);

    // Without flosses nothing is selected, so a second click must leave the count at one.
    doc->m_params.flosses.clear();
    panel->UpdateSelection();
    panel->SymbolButton().click();
    EXPECT_EQ(asked, 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ColorsPanelTest, ::testing::Values(Host::Bar, Host::Palette),
                         [](const ::testing::TestParamInfo<Host> &info) {
                             return std::string(info.param == Host::Bar ? "Bar" : "Palette");
                         });

TEST_F(PaletteTest, ColorsBarWithoutParametersDoesNothing) {
    CColorsBar bar(frame);
    EXPECT_EQ(bar.Description(), nullptr);
    bar.Initialize();
    bar.AddButton().click();
    EXPECT_EQ(frame.currentColorUpdates, 0);
}

TEST_F(PaletteTest, ColorsPaletteSwallowsEscAndKeepsTheMainWindowShortcuts) {
    frame.main.show();
    bool open = false;
    auto *palette = new CColorsPal(&doc->m_params, doc.get(), frame, &open, &frame.main);
    palette->show();
    palette->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(palette));
    // Esc must reach the frame's handler instead of closing the palette, and the open flag must
    // stay set.
    QTest::keyClick(palette, Qt::Key_Escape);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(open);
    EXPECT_EQ(frame.escapes, 1);
    QTest::keyClick(palette, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(frame.commands, std::vector<int>{kSelectInvert});
}

TEST(LowestUnusedSymbol, SkipsUsedAndOutOfRangeSymbols) {
    FlossArray flosses{Floss("A", 1, 0, 0), Floss("B", 2, 1, 0), Floss("C", 3, 300, 0), Floss("D", 4, 3, 0)};
    // Symbols 0, 1 and 3 are taken and 300 is out of range, so 2 is the first free one; an empty
    // list starts at 0.
    EXPECT_EQ(LowestUnusedSymbol(flosses), 2);
    EXPECT_EQ(LowestUnusedSymbol({}), 0);
}

} // namespace
} // namespace lacewyn::test
