// The chart of the running program, in every display mode and from 1:1 to the largest zooms
// whose cells are stamped, shows the pixels of its cells drawn one by one.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/render/chart_paint.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QPainter>

namespace lacewyn::e2e {
namespace {

class ChartPaintTest : public ProgramTest {
protected:
    // Part stitches, marked kinds and empty cells among the converted picture's full stitches.
    void MixKinds() {
        auto access = Document().m_pStitchImage->GetAccess();
        const int kinds[] = {1, 3, 11, 17, 22, 0};
        for (int row = 0; row < Document().m_pStitchImage->GetH(); ++row) {
            uint8_t *cells = access->GetWriteRow(row);
            for (int column = row % 3; column < Document().m_pStitchImage->GetW(); column += 3) {
                const int kind = kinds[(row + column) % 6];
                cells[3 * column + 1] =
                    static_cast<uint8_t>(kind << 1 | ((row * 7 + column) % 11 == 0 ? kEmptyBit : 0));
            }
        }
    }

    // The view's client drawn cell by cell on a target that cannot take stamps (non-premultiplied
    // ARGB32).
    QImage DrawnOneByOne(const QSize &client) {
        QImage image(client, QImage::Format_ARGB32);
        image.fill(Qt::white);
        const ViewGeometry g = View().Geometry();
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        painter.translate(-g.scroll);
        Draw(ChartPaint{Document(), g, painter, image.rect()});
        return image;
    }
};

TEST_F(ChartPaintTest, EveryModeAndZoomShowsTheCellsDrawnOneByOne) {
    ASSERT_TRUE(StartProgram());
    OpenChart();
    MixKinds();
    const struct {
        int command, mode;
    } modes[] = {{kSymbolChart, DISPLAY_SYMBOLS},
                 {kStitchPattern, DISPLAY_STITCHES},
                 {kColorBlocks, DISPLAY_BLOCKS},
                 {kColorBlocksSymbols, DISPLAY_BLOCKS_SYMBOLS}};
    for (const auto &m : modes) {
        ASSERT_TRUE(RunCommand(m.command));
        ASSERT_EQ(Document().m_nDisplayMode, m.mode);
        ASSERT_TRUE(RunCommand(kActualSize));
        for (int numerator = 1000; numerator <= 8000; numerator *= 2) {
            SCOPED_TRACE(testing::Message() << "mode " << m.mode << " zoom " << numerator);
            int num = 0, den = 0;
            View().GetZoom(&num, &den);
            if (num * 1000 / den != numerator)
                break;
            const QImage shown = GrabView().convertToFormat(QImage::Format_RGB32);
            const ViewGeometry g = View().Geometry();
            const EdgeRect chart = g.CellRectToClient({0, 0, g.Columns(), g.Rows()}).Normalized();
            const QRect seen =
                QRect(chart.left, chart.top, chart.right - chart.left, chart.bottom - chart.top) &
                shown.rect();
            ASSERT_FALSE(seen.isEmpty());
            const QImage drawn = DrawnOneByOne(shown.size()).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown.copy(seen), drawn.copy(seen));
            RunCommand(kZoomIn);
        }
        int num = 0, den = 0;
        View().GetZoom(&num, &den);
        EXPECT_GE(num * 1000 / den, 4000);
    }
    EndProgram();
}

} // namespace
} // namespace lacewyn::e2e
