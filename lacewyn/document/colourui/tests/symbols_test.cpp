/*
 * Tests symbol texts, the grid for picking a symbol, the one-symbol preview, and the dialog that
 * gives a floss another symbol. The grid has 15 columns and 10 rows for 150 symbols, and its
 * static HitTest and CellRect let the tests work out positions for any client size. The dialog
 * tests edit the first of three flosses and compare all their symbols after OnOK, with services_
 * supplying the answers to questions and recording their text. A final test checks that the
 * installed factory creates the real floss controls.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/floss_button_factory.h>
#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/colourui/symbols_dlg.h>
#include <lacewyn/dialogkit/colour_controls.h>

#include <QTest>
#include <QTimer>

namespace lacewyn::test {
namespace {

class SymbolsTest : public ColourUiTest {
protected:
    // Changes the option in the shared context, so it has to be called before the widget is drawn.
    void SetDigits(bool digits) { context_.Options().symbolsAsDigits = digits ? 1 : 0; }
};

TEST_F(SymbolsTest, SymbolTextFollowsTheTableOrTheDigits) {
    struct Case {
        int index;
        bool digits;
        QString text;
    };
    // As digits, the text is the index plus one. Otherwise it comes from a table that is not plain
    // ASCII order: counting on from ! would reach & at index 5, but the table gives an apostrophe.
    // Indexes outside the table give an empty text.
    for (const Case &c :
         {Case{0, true, "1"}, Case{149, true, "150"}, Case{0, false, "!"}, Case{5, false, "'"},
          Case{94, false, QString(QChar(0xA2))}, Case{256, false, ""}, Case{-1, false, ""}})
        EXPECT_EQ(SymbolText(c.index, c.digits), c.text) << c.index << c.digits;
}

TEST_F(SymbolsTest, GridCellsAndHits) {
    struct Case {
        int x, y, width, height, index;
    };
    // At 300 x 200 a cell is 20 pixels square, so (20, 20) is row 1, column 1: 15 + 1 = 16. The
    // last pixel of the client always belongs to cell 149.
    for (const Case &c :
         {Case{0, 0, 300, 200, 0}, Case{299, 199, 300, 200, 149}, Case{19, 19, 300, 200, 0},
          Case{20, 19, 300, 200, 1}, Case{20, 20, 300, 200, 16}, Case{323, 235, 324, 236, 149}})
        EXPECT_EQ(CSymbols::HitTest(c.x, c.y, c.width, c.height), c.index) << c.x << "," << c.y;
    // An empty client has no cells, so the answer is -1.
    EXPECT_EQ(CSymbols::HitTest(3, 3, 0, 0), -1);
    // Uneven sizes: the cells tile the client without gaps.
    EXPECT_EQ(CSymbols::CellRect(0, 323, 235), QRect(0, 0, 21, 23));
    // Each edge is computed from the full size and truncated: the left is 14 * 323 / 15 = 301 and
    // the top 9 * 235 / 10 = 211, and the cell runs to the client's end. That is why this cell is
    // one pixel larger each way than the first.
    EXPECT_EQ(CSymbols::CellRect(149, 323, 235), QRect(301, 211, 22, 24));
}

TEST_F(SymbolsTest, OneSymbolIsWhiteWithASymbolAndGreyOtherwise) {
    SetDigits(false);
    struct Case {
        int symbol;
        bool enabled;
        QColor inside;
    };
    // The inside is white only when the control is enabled and has a symbol; the sunken edge is
    // the same in all three cases.
    for (const Case &c : {Case{3, true, Qt::white}, Case{-1, true, QColor(128, 128, 128)},
                          Case{3, false, QColor(128, 128, 128)}}) {
        COneSymbol symbol;
        symbol.SetSymbol(c.symbol);
        symbol.setEnabled(c.enabled);
        symbol.resize(30, 30);
        const QImage shown = Grab(symbol);
        EXPECT_EQ(shown.pixelColor(1, 1), c.inside) << c.symbol;
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(128, 128, 128));
        EXPECT_EQ(shown.pixelColor(29, 29), QColor(Qt::white));
    }
}

TEST_F(SymbolsTest, OneSymbolDrawsItsSymbolInTheMiddle) {
    SetDigits(true);
    COneSymbol symbol;
    symbol.SetFloss({QColor(Qt::red), 0, 7});
    EXPECT_EQ(symbol.Symbol(), 7);
    symbol.resize(40, 40);
    const QImage shown = Grab(symbol);
    // Counts dark pixels in the middle 20 x 20 square. The low threshold allows for different
    // fonts.
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 5);
}

TEST_F(SymbolsTest, GridColoursSelectedUsedAndCurrentCells) {
    SetDigits(true);
    std::array<int, CSymbols::kCount> used{};
    used[1] = 1;
    used[2] = 1;
    CSymbols grid;
    grid.SetUsedFlags(used);
    // Symbol 2 is both used and selected, to show that the selection colour wins over the used
    // grey.
    grid.SetSelected(2);
    grid.SetCurrent(3);
    grid.resize(300, 200);
    const QImage shown = Grab(grid);
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::white));      // cell 0
    EXPECT_EQ(shown.pixelColor(22, 2), QColor(192, 192, 192)); // cell 1, used
    EXPECT_EQ(shown.pixelColor(42, 2), QColor(255, 0, 0));     // cell 2, used but selected
    EXPECT_EQ(shown.pixelColor(60, 10), QColor(255, 0, 0));    // cell 3's frame: the current symbol
    EXPECT_EQ(shown.pixelColor(20, 10), QColor(Qt::black));    // cell 1's frame
}

TEST_F(SymbolsTest, ClickOnTheBottomRightPixelSelectsTheLastSymbol) {
    CSymbols grid;
    grid.resize(300, 200);
    int clicks = 0;
    QObject::connect(&grid, &CSymbols::symbolClicked, [&] { ++clicks; });
    Grab(grid);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(299, 199));
    EXPECT_EQ(grid.Selected(), 149);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(299, 199));
    EXPECT_EQ(clicks, 2); // a click on the selected symbol still tells the owner
}

class SymbolsDlgTest : public ColourUiTest {
protected:
    // The flosses get symbols 10, 11 and 12, and the dialog edits the first. Its fields must be
    // set before MarkUsedSymbols reads them, and the flags must be ready before OnInitDialog.
    SymbolsDlgTest() {
        flosses_ = {Floss("Red", 321, 200, 0, 0), Floss("Green", 700, 0, 150, 0),
                    Floss("Blue", 796, 0, 0, 150)};
        for (int i = 0; i < 3; ++i)
            flosses_[static_cast<size_t>(i)].symbol = i + 10;
        dialog_.flosses = &flosses_;
        dialog_.editedFloss = 0;
        dialog_.presentSymbol = 10;
        dialog_.MarkUsedSymbols();
        dialog_.OnInitDialog();
    }
    // Selecting in code does not stand for a click, so the dialog's handler is called directly
    // afterwards.
    void Choose(int symbol) {
        dialog_.Grid().SetSelected(symbol);
        dialog_.OnSymbolClicked();
    }
    std::vector<int> Symbols() const {
        std::vector<int> symbols;
        for (const CFlossColor &floss : flosses_)
            symbols.push_back(floss.symbol);
        return symbols;
    }

    // The dialog keeps a pointer to this array, so it is declared first and destroyed last.
    FlossArray flosses_;
    CSymbolsDlg dialog_;
};

TEST_F(SymbolsDlgTest, OpensOnThePresentSymbolWithTheOthersMarkedUsed) {
    EXPECT_EQ(dialog_.Grid().Selected(), 10);
    EXPECT_EQ(dialog_.Grid().Current(), 10);
    EXPECT_EQ(dialog_.Preview().Symbol(), 10);
    // The edited floss's own symbol is not marked as used, so keeping it raises no question.
    EXPECT_EQ(dialog_.usedFlags[10], 0);
    EXPECT_EQ(dialog_.usedFlags[11], 1);
    EXPECT_EQ(dialog_.usedFlags[12], 1);
}

TEST_F(SymbolsDlgTest, OwnSymbolChangesNothing) {
    Choose(10);
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(Symbols(), (std::vector<int>{10, 11, 12}));
}

TEST_F(SymbolsDlgTest, FreeSymbolIsAssigned) {
    Choose(40);
    // The preview follows the choice at once, while the floss itself changes on OK.
    EXPECT_EQ(dialog_.Preview().Symbol(), 40);
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(Symbols(), (std::vector<int>{40, 11, 12}));
}

TEST_F(SymbolsDlgTest, UsedSymbolAsksAndNoKeepsTheDialogOpen) {
    Choose(12);
    services_.answers = {IDNO};
    // -1 is neither Accepted nor Rejected, so finding it unchanged proves that the dialog was not
    // closed either way.
    dialog_.setResult(-1);
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), -1);
    EXPECT_EQ(dialog_.Grid().Selected(), 12);
    EXPECT_EQ(Symbols(), (std::vector<int>{10, 11, 12}));
    ASSERT_EQ(services_.messageTexts.size(), 1u);
    EXPECT_EQ(services_.messageTexts[0], "This symbol is assigned to another color:\nBlue, No 796\nfrom DMC "
                                         "brand.\nSwap symbols between colors?");
}

TEST_F(SymbolsDlgTest, UsedSymbolAndYesSwaps) {
    Choose(11);
    services_.answers = {IDYES};
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    // Red takes 11 and Green receives Red's former symbol 10, so no symbol is held twice.
    EXPECT_EQ(Symbols(), (std::vector<int>{11, 10, 12}));
}

TEST_F(SymbolsDlgTest, UsedFlagWithoutAHolderIsFreeAndAssigned) {
    // The flag is set but no floss holds symbol 60. OK looks for an actual holder and, finding
    // none, assigns the symbol without asking.
    dialog_.usedFlags[60] = 1;
    Choose(60);
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_TRUE(services_.messageTexts.empty());
    EXPECT_EQ(Symbols(), (std::vector<int>{60, 11, 12}));
}

TEST_F(SymbolsDlgTest, RealRunPicksWithTheMouse) {
    // Runs inside exec's event loop, once the dialog is laid out, so the cell is computed from the
    // grid's real size.
    QTimer::singleShot(0, &dialog_, [this] {
        const QRect cell = CSymbols::CellRect(40, dialog_.Grid().width(), dialog_.Grid().height());
        QTest::mouseClick(&dialog_.Grid(), Qt::LeftButton, {}, cell.center());
        dialog_.findChild<QPushButton *>("1")->click();
    });
    EXPECT_EQ(dialog_.exec(), QDialog::Accepted);
    EXPECT_EQ(Symbols(), (std::vector<int>{40, 11, 12}));
}

TEST_F(SymbolsTest, InstalledFactoryMakesTheRealFlossControls) {
    InstallFlossButtons();
    QWidget parent;
    std::unique_ptr<CurrentFlossButton> swatch(MakeFlossButton(FlossRole::Colour, nullptr));
    std::unique_ptr<CurrentFlossButton> stitch(MakeFlossButton(FlossRole::Stitch, nullptr));
    std::unique_ptr<CurrentFlossButton> symbol(MakeFlossButton(FlossRole::Symbol, nullptr));
    // The factory is global, so it is reset for the tests that follow, and before the assertions,
    // because a failing ASSERT would leave the test early.
    SetFlossButtonFactory({});
    ASSERT_TRUE(qobject_cast<CColorButton *>(swatch.get()));
    ASSERT_TRUE(qobject_cast<CStitchButton *>(stitch.get()));
    ASSERT_TRUE(qobject_cast<COneSymbol *>(symbol.get()));
    // One value goes to all three controls, and each picks its own part: the colour, stitch kind 7
    // or symbol 4.
    const CurrentFloss floss{QColor(10, 20, 30), 7, 4};
    for (CurrentFlossButton *button : {swatch.get(), stitch.get(), symbol.get()})
        button->SetFloss(floss);
    EXPECT_EQ(static_cast<CColorButton *>(swatch.get())->color, RGB(10, 20, 30));
    EXPECT_EQ(static_cast<CStitchButton *>(stitch.get())->GetStitchKind(), 7);
    EXPECT_EQ(static_cast<COneSymbol *>(symbol.get())->Symbol(), 4);
}

} // namespace
} // namespace lacewyn::test
