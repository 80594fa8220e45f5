/*
 * Renders a chart or colour key into an image by running the page drawing code as a one-page job.
 * The page numbers go into the document's print state before drawing. For the key,
 * PrepareColorKeyPicture must run first, because RenderColorKeyPicture does no counting.
 */
#include <lacewyn/render/print/picture_export.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/print/document_pages.h>
#include <platform/gdi/gdi.h>

#include <QPainter>

#include <algorithm>

namespace lacewyn::print {

namespace {

constexpr int kDotsPerMetre96 = 3780;

void SetSinglePage(CLacewyn40Doc &doc) {
    PrintState &p = doc.m_print;
    p.printPage = p.headerPage = p.pageCount = p.headerPageCount = 1;
}

// The display context's default font, never the desktop's.
void SelectPageFont(QPainter &dc) {
    dc.setFont(platform::pointFont(QStringLiteral("Arial"), 120, *dc.device()));
}

// The inset is the same on all four sides: 1500 by 900 with divisor 15 gives 60.
RECT Shrunk(QSize size, int divisor) {
    const int inset = std::min(size.width(), size.height()) / divisor;
    return {inset, inset, size.width() - inset, size.height() - inset};
}

} // namespace

// Returns a null image for an empty size or a failed allocation, which the renderers pass on.
QImage NewExportPicture(QSize size) {
    if (size.width() < 1 || size.height() < 1)
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Fonts are sized in points for the device, so the resolution must be set before a font is
    // chosen.
    image.setDotsPerMeterX(kDotsPerMetre96);
    image.setDotsPerMeterY(kDotsPerMetre96);
    image.fill(Qt::white);
    return image;
}

QImage RenderChartPicture(CLacewyn40Doc &doc, QSize size) {
    QImage image = NewExportPicture(size);
    if (image.isNull())
        return image;
    SetSinglePage(doc);
    const RECT page = Shrunk(size, 15);
    const KvWA2000::WA *grid = doc.StitchImage();
    QPainter dc(&image);
    SelectPageFont(dc);
    switch (doc.m_nDisplayMode) {
    case DISPLAY_SYMBOLS:
    case DISPLAY_STITCHES:
        DrawChartPage(doc, dc, grid, 1, doc.m_nDisplayMode, page);
        break;
    case DISPLAY_BLOCKS:
    case DISPLAY_BLOCKS_SYMBOLS:
        DrawColorBlocksPage(doc, dc, grid, 1, doc.m_nDisplayMode == DISPLAY_BLOCKS_SYMBOLS, page);
        break;
    default:
        break; // the initial picture: a white page
    }
    return image;
}

int PrepareColorKeyPicture(CLacewyn40Doc &doc) {
    CountColors(doc, false);
    const int rows = doc.Print().keyRowCount;
    // Raising the limit to the row count puts a long key on a single page.
    doc.m_print.keyRowsPerPage = std::max(rows, kKeyRowsPerPage);
    SetSinglePage(doc);
    return rows;
}

QImage RenderColorKeyPicture(CLacewyn40Doc &doc, QSize size) {
    QImage image = NewExportPicture(size);
    if (image.isNull())
        return image;
    SetSinglePage(doc);
    QPainter dc(&image);
    SelectPageFont(dc);
    DrawColorKey(doc, dc, Shrunk(size, 25));
    return image;
}

} // namespace lacewyn::print
