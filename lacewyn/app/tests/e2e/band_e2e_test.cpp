// The rubber band of the running program: while the rectangle tool is dragged over a chart, the
// view shows the pixels under the band's outline inverted and every other pixel as before; a
// moved band leaves nothing of its old outline behind.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/tool_overlay.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QTest>

namespace lacewyn::e2e {
namespace {

class BandTest : public ProgramTest {
protected:
    void OpenChart(int mode) {
        const QString path = TestFile(QStringLiteral("band.cse"));
        CLacewyn40Doc project;
        project.m_layers.push_back(std::make_unique<CLayer>(60, 40));
        project.m_layers[0]->current = 1;
        project.m_pStitchImage = project.m_layers[0]->first;
        project.m_pSecondPlane = project.m_layers[0]->second;
        project.m_nDisplayMode = mode;
        ASSERT_NO_THROW(SaveProjectFile(project, path));
        OpenProject(path);
        Settle();
    }

    // Every pixel of shown is before's, inverted on the outline of the band from `from` to `to`.
    static void ExpectBand(const QImage &before, const QImage &shown, QPoint from, QPoint to) {
        const QRect box = QRect(from, to).normalized();
        int inverted = 0, wrong = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const bool onOutline = box.contains(x, y) && (x == box.left() || x == box.right() ||
                                                              y == box.top() || y == box.bottom());
                const QRgb expected = onOutline ? ~before.pixel(x, y) | 0xFF000000u : before.pixel(x, y);
                inverted += onOutline;
                wrong += shown.pixel(x, y) != expected;
            }
        EXPECT_GT(inverted, 0);
        EXPECT_EQ(wrong, 0) << "band " << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
    }
};

TEST_F(BandTest, TheRectangleBandInvertsItsOutlineWhileDragged) {
    for (const int mode : {DISPLAY_SYMBOLS, DISPLAY_STITCHES, DISPLAY_BLOCKS}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ASSERT_TRUE(StartProgram());
        OpenChart(mode);
        ASSERT_TRUE(RunCommand(kRectangle));
        const QImage before = GrabView().convertToFormat(QImage::Format_RGB32);
        QWidget *surface = View().viewport();
        // Inside cells (rows from the bottom), wherever the chart lies in the view.
        const auto at = [this](int column, int row) {
            return View().Geometry().CellToClient(column, row) + QPoint(2, -2);
        };
        QTest::mousePress(surface, Qt::LeftButton, {}, at(5, 35));
        // Dragged out, then back in over part of the first band: its old outline must go.
        for (const QPoint to : {at(50, 5), at(25, 20)}) {
            QTest::mouseMove(surface, to);
            Settle();
            const ToolOverlay &band = View().Overlay();
            ASSERT_EQ(band.figure, BandFigure::Rectangle);
            ExpectBand(before, GrabView().convertToFormat(QImage::Format_RGB32), band.from, band.to);
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at(25, 20));
        Settle();
        EXPECT_FALSE(View().Overlay().HasBand());
        EndProgram();
    }
}

} // namespace
} // namespace lacewyn::e2e
