#include <lacewyn/dialogkit/skin_background.h>

#include <lacewyn/dialogkit/skin.h>

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace lacewyn {
namespace {

// Number of tiles at tile, 2 tile, ... while the position stays below limit.
int RunLength(int tile, int limit) {
    return limit > 0 ? (limit - 1) / tile : 0;
}

} // namespace

QSize SkinTileSize() {
    const QPixmap top = LoadSkin(kSkinTop);
    return top.isNull() ? QSize() : top.size();
}

void PaintSkinBackground(QPainter &painter, QSize client, QSize tile, const QRegion &visible) {
    const int tw = tile.width(), th = tile.height();
    if (tw <= 0 || th <= 0)
        return;
    const int w = client.width(), h = client.height();
    const int across = RunLength(tw, w - tw), down = RunLength(th, h - th);
    // Tiles are the top-left tile-sized corner of each piece, loaded only when needed.
    const auto piece = [&](int id) {
        const QPixmap bitmap = LoadSkin(id);
        return bitmap.isNull() || bitmap.size() == tile ? bitmap : bitmap.copy(0, 0, tw, th);
    };
    const auto paint = [&](int id, const QRect &rect, QPoint offset = {}) {
        if (rect.isEmpty() || !visible.intersects(rect))
            return;
        const QPixmap tiles = piece(id);
        if (!tiles.isNull())
            painter.drawTiledPixmap(rect, tiles, offset);
    };
    // The result equals painting top-left, top, top-right, right, bottom-right, bottom,
    // bottom-left, left and centre in that order, each run overhanging its end by up to a tile
    // (the centre last, so it covers what the edges overhang). The middle rows are drawn as one
    // strip, tiled downwards, so the large area costs one tiled draw.
    paint(kSkinTopLeft, QRect(0, 0, tw, th));
    paint(kSkinTop, QRect(tw, 0, across * tw, th));
    paint(kSkinTopRight, QRect(w - tw, 0, tw, th));

    const int bandEnd = th + down * th;
    const QRect band(0, th, w, std::min(bandEnd, h - th) - th);
    if (!band.isEmpty() && visible.intersects(band)) {
        QPixmap strip(w, th);
        strip.fill(Qt::transparent);
        QPainter stripPainter(&strip);
        for (auto [id, rect] : {std::pair{kSkinRight, QRect(w - tw, 0, tw, th)},
                                {kSkinLeft, QRect(0, 0, tw, th)},
                                {kSkinCentre, QRect(tw, 0, across * tw, th)}}) {
            const QPixmap tiles = piece(id);
            if (!tiles.isNull() && !rect.isEmpty())
                stripPainter.drawTiledPixmap(rect, tiles);
        }
        stripPainter.end();
        painter.drawTiledPixmap(band, strip);
    }

    paint(kSkinBottomRight, QRect(w - tw, h - th, tw, th));
    paint(kSkinBottom, QRect(tw, h - th, across * tw, th));
    paint(kSkinBottomLeft, QRect(0, h - th, tw, th));

    // Where the left and centre runs overhang into the bottom row, they are painted over it.
    const int overhang = bandEnd - std::max(h - th, th);
    if (down > 0 && overhang > 0) {
        const int top = bandEnd - overhang;
        const QPoint offset(0, top - (bandEnd - th));
        paint(kSkinLeft, QRect(0, top, tw, overhang), offset);
        paint(kSkinCentre, QRect(tw, top, across * tw, overhang), offset);
    }
}

QSize TileShortfall(QSize client, QSize tile) {
    if (tile.width() <= 0 || tile.height() <= 0)
        return QSize(0, 0);
    const int tw = tile.width(), th = tile.height();
    const int cw = client.width(), ch = client.height();
    return QSize((cw + tw - 1) / tw * tw - cw, (ch + th - 1) / th * th - ch);
}

RECT SnapSizingRect(int edge, RECT rect, QSize tile) {
    const LONG tw = tile.width(), th = tile.height();
    const auto snapLeft = [&] {
        if (tw > 0)
            rect.left = rect.right - (rect.right - rect.left) / tw * tw;
    };
    const auto snapRight = [&] {
        if (tw > 0)
            rect.right = rect.left + (rect.right - rect.left) / tw * tw;
    };
    const auto snapTop = [&] {
        if (th > 0)
            rect.top = rect.bottom - (rect.bottom - rect.top) / th * th;
    };
    const auto snapBottom = [&] {
        if (th > 0)
            rect.bottom = rect.top + (rect.bottom - rect.top) / th * th;
    };
    switch (edge) {
    case kEdgeLeft:
        snapLeft();
        break;
    case kEdgeRight:
        snapRight();
        break;
    case kEdgeTop:
        snapTop();
        break;
    case kEdgeTopLeft:
        snapTop();
        snapLeft();
        break;
    case kEdgeTopRight:
        snapTop();
        snapRight();
        break;
    case kEdgeBottom:
        snapBottom();
        break;
    case kEdgeBottomLeft:
        snapBottom();
        snapLeft();
        break;
    case kEdgeBottomRight:
        snapBottom();
        snapRight();
        break;
    default:
        break;
    }
    return rect;
}

} // namespace lacewyn
