// Colour key pages (the threads of the chart and of its back stitches) and brand list pages.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/print/device_caps.h>
#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/print/page_model.h>

#include "key_texts.h"
#include "page_frame.h"

#include <lacewyn/appcontext.h>
#include <platform/gdi/gdi.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lacewyn::print {

namespace {

constexpr int IDS_KEY_PAGE = 167;
constexpr int IDS_BACKSTITCH_PAGE = 173;
constexpr int IDS_SIZE_INCHES = 169;
constexpr int IDS_SIZE_CM = 171;
constexpr int IDS_ANY_FLOSS = 175;
constexpr int IDS_FABRIC_CM = 213;
constexpr int IDS_FABRIC_INCH = 215;
constexpr int IDS_LENGTH_CM = 194;
constexpr int IDS_LENGTH_INCH = 195;
// Indexed by canvasKind, 0 to 5; CanvasAndSizeLines checks that range before it looks here.
constexpr int kCanvasNames[] = {193, 182, 187, 190, 176, 183};

// The loaded texts are printf formats, so each must keep the number, order and types of the values
// its caller passes. The bytes live until the end of the calling expression, long enough for
// asprintf.
QByteArray Format(int id) {
    // text ids: from the callers of Format in this file
    return App().LoadString(id).toUtf8();
}

// Texts stand on white, whatever the previous page left.
void OpaqueText(QPainter &dc) {
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setBackground(Qt::white);
    dc.setPen(Qt::black);
}

// The huge box keeps the text from being wrapped or cut, so the result is its natural size with
// line breaks counted.
QRect TextBox(const QPainter &dc, QPoint at, const QString &text) {
    return dc.fontMetrics().boundingRect(QRect(at, QSize(1 << 20, 1 << 20)), Qt::AlignLeft | Qt::AlignTop,
                                         text);
}

void DrawTextAt(QPainter &dc, QPoint at, const QString &text) {
    dc.drawText(TextBox(dc, at, text), Qt::AlignLeft | Qt::AlignTop, text);
}

// A swatch with its text to the right, centred on it vertically; no swatch for a null floss.
void DrawEntry(QPainter &dc, int x, int y, int h, const CFlossColor *floss, const QString &text) {
    // The saved state brings back the caller's pen and brush for the text. Without a floss the
    // text still starts right of the empty swatch place, so entries stay aligned.
    if (floss) {
        dc.save();
        dc.setPen(QPen(Qt::black, 1));
        dc.setBrush(QColor(floss->red, floss->green, floss->blue));
        platform::GdiRectangle(dc, {x, y, x + h, y + h});
        dc.restore();
    }
    const QRect box = TextBox(dc, QPoint(0, 0), text);
    // With h 100, a text 60 high starts 20 below y; one 140 high starts 20 above it.
    DrawTextAt(dc, QPoint(x + h + 10, y + (h - box.height()) / 2), text);
}

// The thread in cells of back stitch drawn with each back-stitch key entry.
std::array<int64_t, kBackStitchKeySize> BackStitchLengths(const CLacewyn40Doc &doc) {
    // Entry 0 is for stitches with floss -1 and entry f + 1 for floss f; stitches with any other
    // index are left out.
    std::array<int64_t, kBackStitchKeySize> byEntry{};
    for (const auto &stitch : doc.m_backStitches) {
        if (stitch->floss < -1 || stitch->floss >= kMaxFlosses)
            continue;
        // Each stitch is rounded to whole cells before it is added: (0, 0) to (1, 1) is 1.41 and
        // counts 1, (0, 0) to (2, 2) is 2.83 and counts 3. The sum is thus one of rounded lengths,
        // not a rounded sum.
        const double dx = stitch->x1 - stitch->x2, dy = stitch->y1 - stitch->y2;
        byEntry[static_cast<size_t>(stitch->floss + 1)] +=
            static_cast<int64_t>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
    }
    return byEntry;
}

// The symbol of key entry keyIndex centred in the square.
void DrawKeySymbol(const PrintState &print, QPainter &dc, const RECT &square, int keyIndex) {
    if (keyIndex < 0 || keyIndex >= static_cast<int>(print.keyColors.size()))
        return;
    const bool asDigits = App().Options().symbolsAsDigits != 0;
    dc.save();
    // Sizes are in tenths of a point: 15 points for digits and 22.5 for symbols, the same 2 to 3
    // ratio as CellSymbolTenths uses.
    dc.setFont(SymbolFont(asDigits, asDigits ? 150 : 225, dc));
    dc.setPen(Qt::black);
    // The square's right and bottom are exclusive, while a QRect made from two points includes
    // both, hence the minus one.
    dc.drawText(QRect(QPoint(square.left, square.top), QPoint(square.right - 1, square.bottom - 1)),
                Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                SymbolText(print.keyColors[static_cast<size_t>(keyIndex)], asDigits));
    dc.restore();
}

} // namespace

QString FlossText(const CFlossColor &floss) {
    if (floss.number == -1)
        return QStringLiteral("  %1\n  %2").arg(floss.name, floss.brandName);
    return QStringLiteral("  %1\n  %2, %3").arg(floss.name).arg(floss.number).arg(floss.brandName);
}

namespace {

QString CanvasAndSizeLines(const CStitchParams &params, int units) {
    QString text;
    // A kind outside the table adds no name, and the size lines still follow.
    if (params.canvasKind >= 0 && params.canvasKind < 6)
        text += App().LoadString(kCanvasNames[params.canvasKind]);
    // Both counts are divisors below, so zero is raised to 1.
    const int across = std::max(1, params.fabricAcross), down = std::max(1, params.fabricDown);
    if (units == 0) {
        // The fabric counts are hundredths of a cell per centimetre: 550 means 5.5. A canvas 220
        // cells wide is then 220 * 100 / 550 = 40 cm.
        text += QString::asprintf(Format(IDS_FABRIC_CM).constData(), across / 100.0, down / 100.0) + u'\n';
        text += QString::asprintf(Format(IDS_SIZE_CM).constData(), params.canvasWidth, params.canvasHeight,
                                  double(params.canvasWidth * 100 / across),
                                  double(params.canvasHeight * 100 / down));
    } else if (units == 1) {
        // The same count of 550 gives 550 * 2.54 / 100 = 13.97 cells per inch, and the 40 cm
        // become 15.75 inches.
        text +=
            QString::asprintf(Format(IDS_FABRIC_INCH).constData(), across * 2.54 / 100, down * 2.54 / 100) +
            u'\n';
        text += QString::asprintf(Format(IDS_SIZE_INCHES).constData(), params.canvasWidth,
                                  params.canvasHeight, (params.canvasWidth * 100 / across) / 2.54,
                                  (params.canvasHeight * 100 / down) / 2.54);
    } else {
        text += u'\n';
    }
    return text;
}

} // namespace

QString ColorKeyHeader(const CStitchParams &params, int units, bool backStitchPage, int page, int pageCount) {
    return QString::asprintf(Format(backStitchPage ? IDS_BACKSTITCH_PAGE : IDS_KEY_PAGE).constData(), page,
                             pageCount) +
           CanvasAndSizeLines(params, units);
}

// Draws the page that printPage names and then steps both page counters, so repeated calls go
// through the colour pages and on into the back stitch pages. Without a stitch image it returns
// before stepping, and a caller cannot rely on the counters having moved.
void DrawColorKey(CLacewyn40Doc &doc, QPainter &dc, const RECT &rect) {
    if (!doc.StitchImage())
        return;
    const CStitchParams &params = doc.Params();
    PrintState &p = doc.m_print;
    // At least 2, because half of it divides the page height below.
    const int rowsPerPage = std::max(2, p.keyRowsPerPage);
    const int colourPages = KeyPagesFor(p.keyRowCount, rowsPerPage);
    // Back stitch pages follow the colour pages: with 3 colour pages, printPage 4 gives b = 0, the
    // first of them.
    const bool backStitchPage = p.printPage > colourPages;
    const int b = p.printPage - colourPages - 1;
    const int units = App().Options().prefUnits;
    const bool inches = units != 0;
    // Thread lengths are worked out with the larger of the two fabric counts.
    const int fabric = std::max(params.fabricAcross, params.fabricDown);
    const auto backLengths =
        backStitchPage ? BackStitchLengths(doc) : std::array<int64_t, kBackStitchKeySize>{};

    dc.save();
    OpaqueText(dc);
    const int h = std::min(rect.right - rect.left, rect.bottom - rect.top) / 20;
    const QString header = ColorKeyHeader(params, units, backStitchPage, p.headerPage, p.headerPageCount);
    DrawTextAt(dc, QPoint(2 * rect.left, rect.left), header);

    const int total = backStitchPage ? p.backStitchKeyCount : p.keyRowCount;
    // With 45 entries and 20 per page, page 3 starts at entry 40 and draws 5. A page past the end
    // clamps to none and shows its header alone.
    const int first = backStitchPage ? b * rowsPerPage : (p.printPage - 1) * rowsPerPage;
    const int n = std::clamp(total - first, 0, rowsPerPage);
    // Two entries stand side by side on a line, so the height is shared by half the rows: i = 5
    // goes to the right half of the third line.
    const int rowStep = (rect.bottom - 2 * rect.top) / (rowsPerPage / 2);
    for (int i = 0; i < n; ++i) {
        const int index = first + i;
        const int x0 = rect.left + ((rect.right - rect.left) * (i % 2)) / 2;
        const int y = 3 * rect.left + rowStep * (i / 2);
        // The symbol takes h from x0, and a quarter of h separates it from the swatch.
        const int x = x0 + (5 * h) / 4;
        if (!backStitchPage) {
            DrawKeySymbol(p, dc, {x0, y, x0 + h, y + h}, index);
            const CFlossColor &floss = p.keyColors[static_cast<size_t>(index)];
            const int length = ThreadLength(p.keyCounts[static_cast<size_t>(index)], fabric, inches);
            DrawEntry(
                dc, x, y, h, &floss,
                FlossText(floss) + QStringLiteral("\n  ") +
                    QString::asprintf(Format(inches ? IDS_LENGTH_INCH : IDS_LENGTH_CM).constData(), length));
            continue;
        }
        // Entries are numbered as in BackStitchLengths: 0 has no floss of its own, and others are
        // one above their floss index. If the floss is not found, its place stays blank and later
        // entries do not move up.
        const int entry = p.backStitchKey[static_cast<size_t>(index)];
        const QString lengthText =
            QString::asprintf(Format(inches ? IDS_LENGTH_INCH : IDS_LENGTH_CM).constData(),
                              ThreadLength(backLengths[static_cast<size_t>(entry)], fabric, inches));
        if (entry == 0) {
            DrawEntry(dc, x, y, h, nullptr,
                      App().LoadString(IDS_ANY_FLOSS) + QStringLiteral("\n  ") + lengthText);
        } else if (const CFlossColor *floss = FlossOrNull(doc, entry - 1)) {
            DrawEntry(dc, x, y, h, floss, FlossText(*floss) + QStringLiteral("\n  ") + lengthText);
        }
    }
    dc.restore();
    // Stepped last, since the header and the choice of entries above need the current values.
    ++p.printPage;
    ++p.headerPage;
}

void PrintColorKeyPage(CLacewyn40Doc &doc, QPainter &dc) {
    const DeviceCaps caps = DeviceCapsOf(*dc.device());
    // Margins are 10/25 of an inch, about a centimetre: 120 pixels at 300 dpi.
    const int mx = caps.logPixelsX * 10 / 25, my = caps.logPixelsY * 10 / 25;
    DrawColorKey(doc, dc, {mx, my, caps.horzRes - mx, caps.vertRes - my});
}

void PrintBrandPage(CLacewyn40Doc &doc, QPainter &dc) {
    PrintState &p = doc.m_print;
    const DeviceCaps caps = DeviceCapsOf(*dc.device());
    const int mx = caps.logPixelsX * 10 / 25, my = caps.logPixelsY * 10 / 25;
    FlossArray colours;
    try {
        colours = CFlossBrand(p.printedBrand).Flosses();
    } catch (const std::exception &) {
        // An unreadable brand prints its header only.
    }
    const int rowsPerPage = std::max(2, p.keyRowsPerPage);
    const int h = std::min(caps.horzRes - 2 * mx, caps.vertRes - 2 * my) / 20;
    dc.save();
    OpaqueText(dc);
    DrawTextAt(dc, QPoint(2 * mx, mx),
               QString::asprintf(Format(IDS_KEY_PAGE).constData(), p.printPage, p.headerPageCount));
    // The row count comes from the print state and the colours from the brand just read, so the
    // loop also stops at the end of the colours; with none read it draws nothing, and the page
    // counters still advance.
    const int first = (p.printPage - 1) * rowsPerPage;
    const int n = std::clamp(p.keyRowCount - first, 0, rowsPerPage);
    for (int i = 0; i < n; ++i) {
        if (first + i >= static_cast<int>(colours.size()))
            break;
        // These are the positions DrawColorKey reaches with the rectangle PrintColorKeyPage gives
        // it; change both together to keep the two page kinds alike.
        const int y = ((caps.vertRes - 3 * my) / (rowsPerPage / 2)) * (i / 2) + 3 * mx;
        const int x = ((i % 2) * (caps.horzRes - 2 * mx)) / 2 + (5 * h) / 4 + mx;
        const CFlossColor &floss = colours[static_cast<size_t>(first + i)];
        DrawEntry(dc, x, y, h, &floss, FlossText(floss));
    }
    dc.restore();
    ++p.printPage;
    ++p.headerPage;
}

} // namespace lacewyn::print
