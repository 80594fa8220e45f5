// Chart symbols drawn in the program's own symbol font, and a cut-off photograph refused with
// the reader's message while the program runs on.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/view/lacewyn40_view.h>
#include <platform/win32/cp1252.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <set>

namespace lacewyn::e2e {
namespace {

// Four flat colours, one per quarter.
QImage Quadrants() {
    QImage image(64, 48, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 160, 40), qRgb(30, 40, 190), qRgb(230, 210, 40)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x >= 32 ? 1 : 0) + (y >= 24 ? 2 : 0)]);
    return image;
}

// Narrow stripes of eight far-apart colours, so that a corner of the chart shows several flosses.
QImage Stripes() {
    QImage image(64, 48, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 160, 40),   qRgb(30, 40, 190),  qRgb(230, 210, 40),
                            qRgb(20, 20, 20),  qRgb(240, 240, 240), qRgb(150, 60, 170), qRgb(40, 190, 200)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x / 2) % 8]);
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
    // A point font for the device, as the chart makes its cell font.
    QFont font(face);
    font.setPixelSize(std::max(1, (tenths * device.logicalDpiY() + 360) / 720));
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
    OpenPicture(WritePicture(QStringLiteral("stripes.png"), Stripes()));
    // A picture opened from the menu is edited first.
    ASSERT_TRUE(RunCommand(kFinishEditing));
    ASSERT_TRUE(RunCommand(kSymbolChart));
    ASSERT_TRUE(Document().m_pStitchImage);
    View().ActualSize();
    const QImage shown = GrabView();

    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("VXStitch"))).family(), QStringLiteral("VXStitch"));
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
    // One cell of every floss that shows whole in the view.
    std::set<int> compared;
    for (int row = 0; row < grid.GetH(); ++row) {
        const uint8_t *cells = access->GetReadRow(row);
        for (int column = 0; column < grid.GetW(); ++column) {
            const uint8_t floss = cells[3 * column];
            const bool empty = (cells[3 * column + 1] & 1) != 0;
            const EdgeRect client =
                geometry.CellRectToClient({column, row, column + 1, row + 1}).Normalized();
            const QRect box(QPoint(client.left, client.top), QPoint(client.right - 1, client.bottom - 1));
            if (empty || compared.contains(floss) || !shown.rect().contains(box))
                continue;
            ASSERT_LT(floss, flosses.size());
            const int symbol = flosses[floss].symbol;
            ASSERT_GE(symbol, 0);
            const QChar code(cp1252::ToUnicode(Context().SymbolTable()[static_cast<size_t>(symbol)]));
            SCOPED_TRACE(QStringLiteral("floss %1 symbol %2 code %3")
                             .arg(floss)
                             .arg(symbol)
                             .arg(code.unicode())
                             .toStdString());
            // The cell without its grid lines.
            const QImage drawn = Ink(shown.copy(box.adjusted(1, 1, -1, -1)));
            ASSERT_FALSE(drawn.isNull()) << "the cell shows no symbol";
            EXPECT_EQ(drawn, Ink(Glyph(QStringLiteral("VXStitch"), code, cell, View())));
            // The same code in an ordinary font looks different, so the comparison tells them apart.
            EXPECT_NE(drawn, Ink(Glyph(QStringLiteral("DejaVu Sans"), code, cell, View())));
            compared.insert(floss);
        }
    }
    EXPECT_GE(compared.size(), 3u);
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
    EXPECT_FALSE(Document().m_pPicture);
    // The program runs on: the whole photograph opens next.
    EXPECT_TRUE(Frame().isVisible());
    OpenPicture(whole);
    ASSERT_TRUE(Document().m_pPicture);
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
    EXPECT_FALSE(Document().m_pPicture);
    EXPECT_TRUE(Frame().isVisible());
}

} // namespace
} // namespace lacewyn::e2e
