// Chart symbols drawn in the program's own symbol font, and a cut-off photograph refused with
// the reader's message while the program runs on.
#include "program_fixture.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/view/lacewyn40_view.h>
#include <platform/gdi/gdi.h>
#include <platform/win32/cp1252.h>

#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <set>

namespace lacewyn::e2e {
namespace {

constexpr int kCmdSymbolChart = 32836;

// Four flat colours, one per quarter.
QImage Quadrants() {
    QImage image(64, 48, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 160, 40), qRgb(30, 40, 190), qRgb(230, 210, 40)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x >= 32 ? 1 : 0) + (y >= 24 ? 2 : 0)]);
    return image;
}

// The black ink of an image, cut to its bounding box (empty when there is none).
QImage Ink(const QImage &image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64)
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return {};
    QImage ink(box.size(), QImage::Format_Mono);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            ink.setPixel(x, y, qGray(image.pixel(box.x() + x, box.y() + y)) < 64 ? 1 : 0);
    return ink;
}

// One character in a face at the size the chart gives its cells, alone on white.
QImage Glyph(const QString &face, QChar character, int cell, const QPaintDevice &device) {
    const int tenths = std::max(1, (cell * 720 / std::max(1, device.logicalDpiX()) / 2) * 3 / 2);
    QFont font = platform::pointFont(face, tenths, device);
    font.setStyleStrategy(QFont::NoAntialias);
    QImage image(4 * cell, 4 * cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(character));
    return image;
}

TEST_F(ProgramTest, TheSymbolChartDrawsItsCellsInTheSymbolFont) {
    ASSERT_TRUE(StartProgram());
    Context().Options().symbolsAsDigits = 0;
    OpenPicture(WritePicture(QStringLiteral("quadrants.png"), Quadrants()));
    ASSERT_TRUE(RunCommand(kCmdSymbolChart));
    ASSERT_NE(Document().m_pStitchImage, nullptr);
    View().ActualSize();
    const QImage shown = GrabView();

    const FlossArray &flosses = Document().m_params.flosses;
    std::set<int> symbols;
    for (const CFlossColor &floss : flosses)
        symbols.insert(floss.symbol);
    EXPECT_EQ(symbols.size(), flosses.size()) << "two flosses share a symbol";

    const ViewGeometry geometry = View().Geometry();
    const int cell = std::min(geometry.CellWidth(), geometry.CellHeight());
    ASSERT_GE(cell, 12);
    KvWA2000::WA &grid = *Document().m_pStitchImage;
    const auto access = grid.GetReadAccess();
    int compared = 0;
    // The middle cell of each quarter of the picture.
    for (const QPoint at :
         {QPoint(grid.GetW() / 4, grid.GetH() / 4), QPoint(3 * grid.GetW() / 4, grid.GetH() / 4),
          QPoint(grid.GetW() / 4, 3 * grid.GetH() / 4), QPoint(3 * grid.GetW() / 4, 3 * grid.GetH() / 4)}) {
        const uint8_t floss = access->GetReadRow(at.y())[3 * at.x()];
        ASSERT_LT(floss, flosses.size());
        const int symbol = flosses[floss].symbol;
        ASSERT_GE(symbol, 0);
        const QChar code(cp1252::ToUnicode(Context().SymbolTable()[static_cast<size_t>(symbol)]));
        const EdgeRect client =
            geometry.CellRectToClient({at.x(), at.y(), at.x() + 1, at.y() + 1}).Normalized();
        // The cell without its grid lines.
        const QImage inside = shown.copy(
            QRect(QPoint(client.left + 1, client.top + 1), QPoint(client.right - 2, client.bottom - 2)));
        const QImage drawn = Ink(inside);
        SCOPED_TRACE(QStringLiteral("floss %1 symbol %2 code %3")
                         .arg(floss)
                         .arg(symbol)
                         .arg(code.unicode())
                         .toStdString());
        ASSERT_FALSE(drawn.isNull()) << "the cell shows no symbol";
        EXPECT_EQ(drawn, Ink(Glyph(QStringLiteral("VXStitch"), code, cell, View())));
        // The same code in an ordinary font looks different, so the comparison tells them apart.
        EXPECT_NE(drawn, Ink(Glyph(QStringLiteral("DejaVu Sans"), code, cell, View())));
        ++compared;
    }
    EXPECT_EQ(compared, 4);
}

// The first half of a JPEG photograph of the quadrants, beside the whole one.
QString WriteCutJpeg(const QString &whole, const QString &cut) {
    QFile file(whole);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QFile out(cut);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() / 2));
    return cut;
}

TEST_F(ProgramTest, ACutOffJpegIsRefusedWithTheReadersMessage) {
    ASSERT_TRUE(StartProgram());
    const QString whole = WritePicture(QStringLiteral("photo.jpg"), Quadrants());
    const QString cut = WriteCutJpeg(whole, TestFile(QStringLiteral("cut.jpg")));

    {
        NextMessageBox box(QMessageBox::Ok);
        OpenPicture(cut);
        Settle();
        EXPECT_TRUE(box.Answered());
        EXPECT_EQ(box.Text(), QStringLiteral("Unexpected end of file cut.jpg"));
    }
    EXPECT_EQ(Document().m_pPicture, nullptr);
    // The program runs on: the whole photograph opens next.
    EXPECT_TRUE(Frame().isVisible());
    OpenPicture(whole);
    ASSERT_NE(Document().m_pPicture, nullptr);
    EXPECT_EQ(Document().m_pPicture->GetW(), 64);
}

TEST_F(ProgramTest, ACutOffJpegNamedOnTheCommandLineIsRefusedWithTheReadersMessage) {
    const QString whole = WritePicture(QStringLiteral("photo.jpg"), Quadrants());
    const QString cut = WriteCutJpeg(whole, TestFile(QStringLiteral("cut.jpg")));
    NextMessageBox box(QMessageBox::Ok);
    ASSERT_TRUE(StartProgram({QStringLiteral("-nologo"), cut}));
    Settle();
    EXPECT_TRUE(box.Answered());
    EXPECT_EQ(box.Text(), QStringLiteral("Unexpected end of file cut.jpg"));
    EXPECT_EQ(Document().m_pPicture, nullptr);
    EXPECT_TRUE(Frame().isVisible());
}

} // namespace
} // namespace lacewyn::e2e
