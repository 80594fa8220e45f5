// Chart, stitch-pattern and colour-block pages of small cells copy each cell look drawn once; the
// pages they give must be the pages the painter draws cell by cell.
#include "support/page_render.h"
#include "support/print_fixtures.h"

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/render/print/document_pages.h>

#include <QRegion>

#include <gtest/gtest.h>

#include <ostream>

namespace lacewyn::print {
namespace {

using namespace testing_support;

enum class Page { Symbols, Blocks, BlocksWithSymbols, Stitches };

// One page set-up to compare. asDigits and grid go into the options, while the other fields shape
// the picture and choose the drawing function.
struct LookCase {
    Page page;
    int cell; // pixels, roughly: the chart's side fitted into the page
    bool grid;
    bool asDigits;
    int pagesPerSide;
};

// The test framework uses this to name the failing case in readable form instead of dumping the
// struct's bytes.
std::ostream &operator<<(std::ostream &out, const LookCase &c) {
    return out << "page " << static_cast<int>(c.page) << ", cell " << c.cell << ", grid " << c.grid
               << ", digits " << c.asDigits << ", " << c.pagesPerSide << " per side";
}

// Divisible by 3, so the cases with three pages per side get parts of exactly 16 x 16 cells.
constexpr int kChartSide = 48;

// Every stitch kind, split cells of other flosses, empty cells of every kind, and a floss the list
// does not hold.
std::unique_ptr<CLacewyn40Doc> EveryKindChart() {
    auto doc = NewChartDoc(kChartSide, kChartSide, SaturatedFlosses(24));
    for (int y = 0; y < kChartSide; ++y)
        for (int x = 0; x < kChartSide; ++x) {
            // The steps of x and y differ, so neighbouring cells get different kinds and flosses
            // and the kinds meet many colours.
            const int kind = (x + 3 * y) % lacewyn::kStitchKindCount;
            const int floss = (x / 2 + y) % 24;
            // Floss 40 is outside the list of 24. It lands where x * y leaves 5 on division by 97,
            // for example at (1, 5).
            SetCell(*doc, x, y, (x * y) % 97 == 5 ? 40 : floss, kind,
                    {uint8_t((floss + 1) % 24), uint8_t((floss + 5) % 24), uint8_t((floss + 9) % 24)});
            // Has to follow SetCell, which writes the cell. Setting the bit with an OR keeps the
            // kind, so a drawing path that looks at the kind before the empty bit would show up as
            // a difference.
            if ((x + y) % 11 == 0) // empty, the kind byte kept
                doc->m_pStitchImage->GetAccess()->GetWriteRow(y)[3 * x + 1] |= lacewyn::kEmptyBit;
        }
    AddBackStitch(*doc, 2, 2, 20, 9, 3);
    return doc;
}

class CellLooksTest : public ::testing::TestWithParam<LookCase> {
protected:
    CellLooksTest() {
        EnsureGuiApplication();
        ChartOnlyOptions(app.app.Options());
        app.app.Options().printMarksDigits = 1;
        app.app.Options().printCentral = 1;
    }

    // throughPainter: the picture is clipped to all but its top-left pixel, which nothing draws on;
    // such a clip sends every cell through the painter.
    QImage Draw(CLacewyn40Doc &doc, QImage::Format format, bool throughPainter = false) const {
        const LookCase &c = GetParam();
        // Four extra cell widths leave room for the numbers and central lines around the chart.
        // With 4-pixel cells on one page this is 48 * 4 + 16 = 208; with 14-pixel cells and three
        // pages per side it is 16 * 14 + 56 = 280.
        const int side = kChartSide / c.pagesPerSide * c.cell + 4 * c.cell;
        const RECT area{3, 7, 3 + side, 7 + side};
        QImage image(area.right + 9, area.bottom + 9, format);
        // 3780 dots a metre is 96 dpi. It is set on every image so that text sizes do not depend
        // on the screen.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter dc(&image);
        if (throughPainter)
            dc.setClipRegion(QRegion(image.rect()) - QRegion(0, 0, 1, 1));
        if (c.page == Page::Symbols || c.page == Page::Stitches)
            DrawChartPage(doc, dc, doc.m_pStitchImage.get(), c.pagesPerSide,
                          c.page == Page::Symbols ? DISPLAY_SYMBOLS : DISPLAY_STITCHES, area);
        else
            DrawColorBlocksPage(doc, dc, doc.m_pStitchImage.get(), c.pagesPerSide,
                                c.page == Page::BlocksWithSymbols, area);
        dc.end();
        // Both pictures end in one format, so pixel values can be compared whatever format was
        // drawn on.
        return image.convertToFormat(QImage::Format_RGB32);
    }

    PrintTestApp app;
};

TEST_P(CellLooksTest, CopiedLooksGiveThePainterPixels) {
    app.app.Options().printGrid = GetParam().grid ? 1 : 0;
    app.app.Options().symbolsAsDigits = GetParam().asDigits ? 1 : 0;
    auto doc = EveryKindChart();
    // With three pages per side, page 5 is the middle part, which has neighbours on all four
    // sides.
    doc->m_print.printPage = GetParam().pagesPerSide == 1 ? 1 : 5;
    // The reference is drawn once, through the painter. The copied version is then tried on 32-bit
    // and on packed 24-bit pixels, whose row layouts differ.
    const QImage painted = Draw(*doc, QImage::Format_RGB32, true);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        const QImage copied = Draw(*doc, format);
        ASSERT_EQ(copied.size(), painted.size());
        int differing = 0;
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x)
                if (copied.pixel(x, y) != painted.pixel(x, y) && ++differing <= 3)
                    ADD_FAILURE() << "format " << format << " differs at " << x << ", " << y;
        EXPECT_EQ(differing, 0) << "format " << format;
    }
}

// Cells run from 4 to 40 pixels, to cover both tiny looks and ones with room for detail. Three of
// the four page kinds also have a case with three pages per side.
INSTANTIATE_TEST_SUITE_P(
    Pages, CellLooksTest,
    ::testing::Values(LookCase{Page::Symbols, 4, true, true, 1}, LookCase{Page::Symbols, 7, true, false, 1},
                      LookCase{Page::Symbols, 12, false, true, 1}, LookCase{Page::Symbols, 14, true, true, 3},
                      LookCase{Page::Symbols, 40, true, true, 1}, LookCase{Page::Blocks, 5, true, true, 1},
                      LookCase{Page::Blocks, 9, false, true, 1},
                      LookCase{Page::BlocksWithSymbols, 4, true, true, 1},
                      LookCase{Page::BlocksWithSymbols, 6, false, false, 1},
                      LookCase{Page::BlocksWithSymbols, 11, true, false, 1},
                      LookCase{Page::BlocksWithSymbols, 16, true, true, 3},
                      LookCase{Page::BlocksWithSymbols, 24, false, true, 1},
                      LookCase{Page::Stitches, 4, true, true, 1}, LookCase{Page::Stitches, 7, true, true, 1},
                      LookCase{Page::Stitches, 13, true, true, 3},
                      LookCase{Page::Stitches, 30, true, true, 1}));

} // namespace
} // namespace lacewyn::print
