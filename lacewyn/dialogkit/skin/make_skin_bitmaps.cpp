// Draws the kit's skin bitmaps, our own artwork, at the sizes the layout relies on.
// Usage: lacewyn_make_skin_bitmaps <output folder>; the PNGs it writes are committed beside it.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "tool_pictures.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The linen pair makes the ground that PaintLinen draws. The three frame tones run from the outer
// edge inwards in FrameTile, and kFrameDark also outlines the controls.
const QColor kLinen(0xF3, 0xEC, 0xDC);
const QColor kLinenThread(0xE6, 0xDC, 0xC4);
const QColor kFrameDark(0x7A, 0x5C, 0x3E);
const QColor kFrameMid(0xB8, 0x9B, 0x74);
const QColor kFrameLight(0xDD, 0xCB, 0xA8);
const QColor kKey(255, 0, 255); // the small buttons' transparent colour

// Set by main before the first Save, which reads it to build each path.
QString g_folder;

// Reads each row as QRgb, so the image must be in a 32-bit format with alpha; Save converts to
// ARGB32 before asking. It stops at the first row that has a pixel with alpha below 255.
bool IsOpaque(const QImage &image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

// An opaque picture is written without its alpha channel: it then loads straight into the
// screen's own pixel format, with no conversion when the program starts.
void Save(int id, const QImage &image) {
    // Id 330 with the folder "out" gives out/330.png, and the suffix tells QImage which format to
    // write.
    const QString path = QStringLiteral("%1/%2.png").arg(g_folder).arg(id);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A failed save prints the path to stderr and the run goes on with the next picture.
    if (!(IsOpaque(argb) ? argb.convertToFormat(QImage::Format_RGB32) : argb).save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A new QImage holds undefined pixels, so the fill is needed even for a transparent start:
// drawings that leave their corners bare rely on it.
QImage Blank(int w, int h, QColor fill = Qt::transparent) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// The linen weave: a faint thread every fourth pixel in both directions.
void PaintLinen(QPainter &p, const QRect &r) {
    // The ground goes down first, as fillRect would cover the threads.
    p.fillRect(r, kLinen);
    p.setPen(kLinenThread);
    // In a 16 pixel tile the threads fall on 1, 5, 9 and 13, and the next tile's first one on 17.
    // The spacing of four thus carries on across the joint, as long as tile sides stay multiples
    // of four. right() is the last pixel inside the rectangle, hence the <=.
    for (int x = r.left() + 1; x <= r.right(); x += 4)
        p.drawLine(x, r.top(), x, r.bottom());
    for (int y = r.top() + 1; y <= r.bottom(); y += 4)
        p.drawLine(r.left(), y, r.right(), y);
}

// One 16 x 16 piece of the dialog frame; sides says which edges carry the border band.
QImage FrameTile(bool left, bool top, bool right, bool bottom) {
    QImage image = Blank(16, 16);
    QPainter p(&image);
    PaintLinen(p, image.rect());
    const QColor bands[] = {kFrameDark, kFrameMid, kFrameLight};
    // Band i lies i pixels in from its edge, 15 being the last pixel. Where two bordered edges
    // meet, the line also starts or stops i pixels in, so the bands nest as corners instead of
    // crossing. Otherwise it runs the full 0 to 15 and meets the neighbouring tile's band.
    for (int i = 0; i < 3; ++i) {
        p.setPen(bands[i]);
        if (left)
            p.drawLine(i, top ? i : 0, i, bottom ? 15 - i : 15);
        if (top)
            p.drawLine(left ? i : 0, i, right ? 15 - i : 15, i);
        if (right)
            p.drawLine(15 - i, top ? i : 0, 15 - i, bottom ? 15 - i : 15);
        if (bottom)
            p.drawLine(left ? i : 0, 15 - i, right ? 15 - i : 15, 15 - i);
    }
    return image;
}

// The two states differ in the fill alone: the normal one is lightest at the top, the pushed one
// darkest there, which makes it look sunk in.
QImage PushButton(bool pushed) {
    QImage image = Blank(128, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 24);
    fill.setColorAt(0, pushed ? QColor(0xC9, 0xB4, 0x8E) : QColor(0xFF, 0xFB, 0xF2));
    fill.setColorAt(1, pushed ? QColor(0xE8, 0xDA, 0xBE) : QColor(0xDD, 0xCC, 0xA9));
    p.setPen(QPen(kFrameDark, 1));
    p.setBrush(fill);
    // A one pixel pen is centred on its path, so the half pixel offset makes the straight edges
    // cover whole pixels: the left one spans 0 to 1, the right one, at 127.5, spans 127 to 128.
    // The other outlined controls use the same offset.
    p.drawRoundedRect(QRectF(0.5, 0.5, 127, 23), 7, 7);
    return image;
}

QImage CheckBox(bool checked) {
    QImage image = Blank(15, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kFrameDark, 1));
    p.setBrush(QColor(0xFF, 0xFD, 0xF7));
    p.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 2.5, 2.5);
    if (checked) {
        // The pen reaches 1.1 pixels past the points, so the tick's top is at 4 - 1.1 = 2.9, still
        // inside the box outline.
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x4F), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(6.2, 10.5), QPointF(11.5, 4)}));
    }
    return image;
}

QImage RadioButton(bool checked) {
    QImage image = Blank(13, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kFrameDark, 1));
    p.setBrush(QColor(0xFF, 0xFD, 0xF7));
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x7D, 0x4F));
        // The dot shares the ring's centre: 3.5 + 3 and 0.5 + 6 both give 6.5.
        p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
    }
    return image;
}

QImage SliderThumb() {
    QImage image = Blank(34, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 12);
    fill.setColorAt(0, QColor(0xFF, 0xFB, 0xF2));
    fill.setColorAt(1, kFrameMid);
    p.setPen(QPen(kFrameDark, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 33, 11), 5, 5);
    p.setPen(kFrameDark);
    // Three grip ridges, the middle one at 17, half the thumb's width of 34.
    for (int x : {14, 17, 20})
        p.drawLine(x, 3, x, 8);
    return image;
}

// A wooden bar with a stitched seam near the edge; vertical bars run the grain downwards.
QImage BarBackground(int w, int h, bool vertical) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    // The gradient runs across the bar, from edge to edge, so the wood's colour does not change
    // along its length. For a vertical bar it ends at (w, 0), for a horizontal one at (0, h).
    QLinearGradient fill(0, 0, vertical ? w : 0, vertical ? 0 : h);
    fill.setColorAt(0, QColor(0x9C, 0x74, 0x4C));
    fill.setColorAt(0.5, QColor(0xB8, 0x8F, 0x62));
    fill.setColorAt(1, QColor(0x86, 0x62, 0x3F));
    p.fillRect(image.rect(), fill);
    // The seam is partly transparent and lets the wood show through. Blended over an opaque fill
    // it stays opaque, so Save can still drop the alpha channel.
    p.setPen(QPen(QColor(0xF3, 0xEC, 0xDC, 150), 1, Qt::DashLine));
    // Each seam leaves three pixels outside it: at height 65 the rows are 3 and 61, with 0 to 2
    // above and 62 to 64 below.
    if (vertical) {
        p.drawLine(3, 0, 3, h);
        p.drawLine(w - 4, 0, w - 4, h);
    } else {
        p.drawLine(0, 3, w, 3);
        p.drawLine(0, h - 4, w, h - 4);
    }
    return image;
}

QImage ToolBarRightPart() {
    // The height of 65 matches picture 334, so the wood shading lines up when the two stand side
    // by side.
    QImage image = BarBackground(194, 65, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6B, 0x4E, 0x33), 1));
    p.setBrush(QColor(0xA8, 0x82, 0x58));
    // The panel's outline covers rows 4 to 60, just inside the seams on rows 3 and 61, which
    // therefore stay visible above and below it.
    p.drawRoundedRect(QRectF(4.5, 4.5, 185, 56), 8, 8);
    return image;
}

QImage Filler() {
    QImage image = Blank(32, 128);
    QPainter p(&image);
    PaintLinen(p, image.rect());
    // The shadow fades from alpha 60 to nothing over the top 16 rows. The fill below stops at the
    // same row, and the remaining 112 rows are plain linen.
    QLinearGradient shade(0, 0, 0, 16);
    shade.setColorAt(0, QColor(0, 0, 0, 60));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 0, 32, 16), shade);
    return image;
}

QImage StatusBar() {
    QImage image = Blank(740, 19);
    QPainter p(&image);
    // The shade varies only from top to bottom, so columns taken from anywhere right of the left
    // edge match one another.
    QLinearGradient fill(0, 0, 0, 19);
    fill.setColorAt(0, QColor(0xE8, 0xDA, 0xBE));
    fill.setColorAt(1, QColor(0xCF, 0xBA, 0x94));
    p.fillRect(image.rect(), fill);
    p.setPen(kFrameDark);
    p.drawLine(0, 0, 739, 0);
    p.setPen(kFrameMid);
    for (int x = 0; x < 4; ++x)
        p.drawLine(x, 1, x, 18); // the left edge, kept out of the repeated copies
    return image;
}

QImage Splash() {
    QImage image = Blank(600, 400);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintLinen(p, image.rect());
    // A pen six wide, centred on a rectangle three pixels in, fills exactly the outer six pixels
    // on each side: 3 + 594 + 3 = 600.
    p.setPen(QPen(kFrameDark, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 594, 394));
    // A cross-stitched heart, one cross per cell.
    static const char *kHeart[] = {"..XX...XX..", ".XXXX.XXXX.", "XXXXXXXXXXX", "XXXXXXXXXXX", ".XXXXXXXXX.",
                                   "..XXXXXXX..", "...XXXXX...", "....XXX....", ".....X....."};
    // Eleven cells of 14 are 154 wide, so x0 is 300 - 77 = 223 and the heart is centred. Its nine
    // rows end at 70 + 126 = 196, above the title's box, which starts at 210.
    const int cell = 14, x0 = 300 - 11 * cell / 2, y0 = 70;
    p.setPen(QPen(QColor(0xB0, 0x2E, 0x3C), 3, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 11; ++col)
            if (kHeart[row][col] == 'X') {
                // Three pixels of inset leave crosses 8 wide and 6 apart. The round caps take 1.5
                // from each side of that gap, so 3 pixels still separate neighbours.
                const QRectF c(x0 + col * cell + 3, y0 + row * cell + 3, cell - 6, cell - 6);
                p.drawLine(c.topLeft(), c.bottomRight());
                p.drawLine(c.topRight(), c.bottomLeft());
            }
    QFont title(QStringLiteral("DejaVu Serif"));
    // A size in pixels, unlike one in points, does not depend on the resolution Qt assumes for the
    // screen.
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kFrameDark);
    p.drawText(QRect(0, 210, 600, 70), Qt::AlignCenter, QStringLiteral("Lacewyn"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(18);
    p.setFont(subtitle);
    p.drawText(QRect(0, 285, 600, 30), Qt::AlignCenter, QStringLiteral("Cross-stitch pattern designer"));
    return image;
}

// A command picture: four frames (disabled, normal, hover, pushed) stacked downwards, each a
// coloured badge with the command's mark. keyed: the background is the key colour, not clear.
QImage CommandBitmap(int w, int frameHeight, const QString &mark, QColor hue, bool keyed) {
    // Frame n starts at n * frameHeight, so with a height of 60 the pushed frame begins at row 180
    // of 240.
    QImage image = Blank(w, frameHeight * 4, keyed ? kKey : QColor(Qt::transparent));
    QPainter p(&image);
    // Smoothed edges would mix with the key colour and leave pinkish pixels that no longer equal
    // it. Keyed pictures are therefore drawn with hard edges, text included.
    p.setRenderHint(QPainter::Antialiasing, !keyed);
    p.setRenderHint(QPainter::TextAntialiasing, !keyed);
    for (int frame = 0; frame < 4; ++frame) {
        const QColor base = frame == 0 ? QColor(0xA0, 0xA0, 0xA0) : frame == 2 ? hue.lighter(125) : hue;
        // The pushed frame moves one pixel right and down. The mark is centred in the badge, so it
        // moves along.
        const int shift = frame == 3 ? 1 : 0;
        const qreal margin = w >= 40 ? 5 : 1;
        // The extra pixel taken off leaves room for the outline and the pushed shift. At width 20
        // the badge spans 1 to 18, or 2 to 19 when pushed, and so stays within its own frame.
        QRectF badge(margin + shift, frame * frameHeight + margin + shift, w - 2 * margin - 1,
                     frameHeight - 2 * margin - 1);
        // The hover glow reaches four pixels beyond the badge, which the margin of five on large
        // pictures allows for. It is translucent and would blend with the key colour, so keyed
        // pictures go without.
        if (frame == 2 && !keyed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 246, 200, 140));
            p.drawRoundedRect(badge.adjusted(-4, -4, 4, 4), 12, 12);
        }
        QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
        // lighter(100) leaves the colour as it is, so the pushed badge loses its bright top and
        // gets a darker foot.
        fill.setColorAt(0, base.lighter(frame == 3 ? 100 : 130));
        fill.setColorAt(1, base.darker(frame == 3 ? 130 : 110));
        p.setPen(QPen(base.darker(170), 1));
        p.setBrush(fill);
        p.drawRoundedRect(badge, w >= 40 ? 10 : 3, w >= 40 ? 10 : 3);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // Marks of three or more letters, such as "Pick", get the smaller size so that they fit
        // the large badge.
        font.setPixelSize(w < 40 ? 10 : mark.size() > 2 ? 14 : 20);
        p.setFont(font);
        p.setPen(frame == 0 ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
        p.drawText(badge, Qt::AlignCenter, mark);
    }
    return image;
}

// Holds only what differs from one picture to the next; size, colour and keying come from the loop
// that walks the table.
struct CommandArt {
    int id;
    const char *mark;
};

// The selection buttons' 16 x 16 pictures: a dashed marquee shape, the combine modes and the
// remove cross, in ink on a clear ground (skinned) or on the button face (standard).
enum class SelectArt { Rectangle, Ellipse, Polygon, Lasso, Similar, Move, New, Add, Subtract, Remove };

QImage SelectionIcon(SelectArt art, bool skinned) {
    QImage image = Blank(16, 16, skinned ? QColor(Qt::transparent) : QColor(0xEC, 0xE6, 0xD8));
    QPainter p(&image);
    // Only the curved outlines are smoothed; straight one pixel lines stay crisp without it.
    p.setRenderHint(QPainter::Antialiasing, art == SelectArt::Ellipse || art == SelectArt::Lasso);
    const QColor ink = skinned ? kFrameDark : QColor(0x20, 0x30, 0x60);
    QPen dashed(ink, 1, Qt::DashLine);
    p.setPen(dashed);
    switch (art) {
    case SelectArt::Rectangle:
        p.drawRect(2, 3, 11, 9);
        break;
    case SelectArt::Ellipse:
        p.drawEllipse(QRectF(1.5, 3.5, 12, 9));
        break;
    case SelectArt::Polygon:
        p.drawPolygon(QPolygon({QPoint(2, 12), QPoint(5, 2), QPoint(13, 5), QPoint(10, 13)}));
        break;
    // The braces give path a scope of its own. Without them the jump to a later case would cross
    // its initialisation, which C++ does not allow.
    case SelectArt::Lasso: {
        QPainterPath path(QPointF(4, 12));
        path.cubicTo(0, 4, 10, 0, 13, 5);
        path.cubicTo(15, 10, 8, 12, 6, 9);
        p.drawPath(path);
        break;
    }
    case SelectArt::Similar:
        // A solid pen replaces the dashed one, which would break up a short stroke; the Move arrow
        // and the plus and minus signs do the same.
        p.setPen(QPen(ink, 1));
        p.drawLine(3, 13, 10, 6);
        p.fillRect(10, 2, 4, 4, QColor(0xD0, 0x40, 0x40));
        break;
    case SelectArt::Move:
        p.drawRect(5, 5, 9, 8);
        p.setPen(QPen(ink, 1));
        p.drawLine(1, 1, 6, 6);
        p.drawLine(1, 1, 4, 1);
        p.drawLine(1, 1, 1, 4);
        break;
    case SelectArt::New:
        p.drawRect(4, 4, 8, 8);
        break;
    // Both draw two overlapping squares and a minus bar. Add also tints the second square before
    // its outline goes on, and turns the minus into a plus with an upright bar.
    case SelectArt::Add:
    case SelectArt::Subtract:
        p.drawRect(2, 2, 8, 8);
        if (art == SelectArt::Add)
            p.fillRect(QRect(7, 7, 8, 8), QColor(0x90, 0xD0, 0x90));
        p.setPen(QPen(ink, 1));
        p.drawRect(7, 7, 7, 7);
        p.drawLine(9, 11, 12, 11);
        if (art == SelectArt::Add)
            p.drawLine(11, 9, 11, 12);
        break;
    case SelectArt::Remove:
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    }
    return image;
}

// One 5 x 5 piece of the library thumbnails' drop shadow: a grey that fades away from the item
// across the edge pieces (right: fading rightwards, bottom: fading downwards) and at the corners
// towards the corner (top right fading up as well, bottom left fading left as well).
enum class ShadowPiece { TopRight, Right, BottomRight, Bottom, BottomLeft };

QImage Shadow(ShadowPiece piece) {
    constexpr int kSide = 5;
    QImage image = Blank(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The distance from the item's side: rows count for the bottom piece, columns for the
            // right one. The three corner pieces replace it below with the larger of two
            // distances, so their shades form square steps that meet the edge pieces.
            const int across = piece == ShadowPiece::Bottom ? y : x;
            int depth = piece == ShadowPiece::Bottom || piece == ShadowPiece::BottomLeft ? y : across;
            if (piece == ShadowPiece::BottomRight)
                depth = std::max(x, y);
            else if (piece == ShadowPiece::TopRight)
                depth = std::max(x, kSide - 1 - y);
            else if (piece == ShadowPiece::BottomLeft)
                depth = std::max(y, kSide - 1 - x);
            // Depth runs from 0 to 4, giving alpha 110, 88, 66, 44 and 22. In the top right piece
            // the darkest pixel is (0, 4), where max(0, 4 - 4) is 0, right above the darkest
            // column of the Right piece.
            image.setPixelColor(x, y, QColor(0x40, 0x38, 0x30, 110 - depth * 22));
        }
    return image;
}

} // namespace

int main(int argc, char **argv) {
    // Qt picks its platform plugin while the application object is built, so this must come first.
    // The offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs the font system this object sets up. It also takes Qt's own options out
    // of argc and argv, so the check below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);

    // The frame pieces go clockwise from the top left corner, 330 and then 321 to 327; 328 is the
    // plain middle without any border.
    Save(330, FrameTile(true, true, false, false));
    Save(321, FrameTile(false, true, false, false));
    Save(322, FrameTile(false, true, true, false));
    Save(323, FrameTile(false, false, true, false));
    Save(324, FrameTile(false, false, true, true));
    Save(325, FrameTile(false, false, false, true));
    Save(326, FrameTile(true, false, false, true));
    Save(327, FrameTile(true, false, false, false));
    Save(328, FrameTile(false, false, false, false));
    Save(329, PushButton(false));
    Save(237, PushButton(true));
    Save(243, CheckBox(true));
    Save(251, CheckBox(false));
    Save(240, RadioButton(true));
    Save(204, RadioButton(false));
    Save(339, SliderThumb());
    Save(208, BarBackground(60, 512, true));
    Save(334, BarBackground(548, 65, false));
    Save(335, ToolBarRightPart());
    Save(302, Filler());
    Save(337, StatusBar());
    Save(211, Splash());
    Save(158, Shadow(ShadowPiece::TopRight));
    Save(159, Shadow(ShadowPiece::Right));
    Save(160, Shadow(ShadowPiece::BottomRight));
    Save(162, Shadow(ShadowPiece::Bottom));
    Save(163, Shadow(ShadowPiece::BottomLeft));

    // The last entry, 319 with its question mark, has the id that tool_bar.h names
    // kMissingButtonBitmap.
    static const CommandArt kLarge[] = {
        {281, "1"},  {252, "2"},  {257, "3"},  {260, "4"},  {284, "5"},  {395, "N"},
        {301, "O"},  {170, "Pi"}, {303, "Pa"}, {174, "Sc"}, {235, "Ca"}, {178, "Tw"},
        {181, "Co"}, {184, "Cv"}, {186, "Sz"}, {192, "St"}, {189, "Di"}, {298, "Se"},
        {195, "T"},  {197, "Ip"}, {398, "Dr"}, {397, "Bo"}, {396, "Cl"}, {400, "F"},
        {402, "i"},  {232, "R"},  {244, "Fi"}, {229, "Sz"}, {241, "Re"}, {238, "SA"},
        {403, "S"},  {217, "P"},  {220, "PS"}, {415, "PV"}, {338, "X"},  {319, "?"}};
    static const CommandArt kSmall[] = {{123, "<"}, {128, ">"}, {150, "?"}, {320, "o"},
                                        {331, "i"}, {332, "+"}, {333, "-"}, {336, "1"}};
    // The hue comes from the id, so a picture keeps its colour when the table is reordered, and
    // ids next to each other land 47 degrees apart. For 281 it is 13207 % 360 = 247.
    for (const CommandArt &art : kLarge)
        Save(art.id, CommandBitmap(60, 60, QString::fromLatin1(art.mark),
                                   QColor::fromHsv((art.id * 47) % 360, 120, 170), false));
    // The small pictures share one brown and are keyed. Each file is 20 wide and 80 high.
    for (const CommandArt &art : kSmall)
        Save(art.id, CommandBitmap(20, 20, QString::fromLatin1(art.mark), QColor(0x8A, 0x5A, 0x36), true));
    Save(286, CommandBitmap(60, 58, QStringLiteral("Pick"), QColor(0x3A, 0x7C, 0xA5), false));

    // Skinned dialog ids, then the bar's, in the order of SelectArt.
    static const int kSkinnedSelect[] = {317, 318, 316, 343, 345, 344, 314, 315, 313, 342};
    static const int kStandardSelect[] = {410, 413, 409, 404, 411, 406, 407, 408, 405, 412};
    // The index doubles as the SelectArt value, so a new shape needs an entry at the same place in
    // both arrays and a higher bound here. Index 3, Lasso, writes 343 on a clear ground and 404 on
    // the button face.
    for (int art = 0; art < 10; ++art) {
        Save(kSkinnedSelect[art], SelectionIcon(SelectArt(art), true));
        Save(kStandardSelect[art], SelectionIcon(SelectArt(art), false));
    }

    // These ids come from the tables in tool_pictures.cpp and share the folder with the ones
    // above. An id used twice would overwrite the earlier file.
    for (const skinart::ToolPicture &picture : skinart::ToolPalettePictures())
        Save(picture.id, skinart::RenderPicture(picture.draw));
    for (const skinart::ToolBarStrip &strip : skinart::ToolBarStrips())
        Save(strip.id, skinart::RenderStrip(strip.pictures));
    return 0;
}
