#include <lacewyn/dialogkit/skin_background.h>

#include <lacewyn/dialogkit/skin.h>

#include <QPainter>
#include <QPixmap>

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
    struct Area {
        int piece;
        QRect rect;
    };
    // In this order, so the centre covers what the last tile of an edge run overhangs.
    const Area areas[] = {
        {kSkinTopLeft, QRect(0, 0, tw, th)},
        {kSkinTop, QRect(tw, 0, across * tw, th)},
        {kSkinTopRight, QRect(w - tw, 0, tw, th)},
        {kSkinRight, QRect(w - tw, th, tw, down * th)},
        {kSkinBottomRight, QRect(w - tw, h - th, tw, th)},
        {kSkinBottom, QRect(tw, h - th, across * tw, th)},
        {kSkinBottomLeft, QRect(0, h - th, tw, th)},
        {kSkinLeft, QRect(0, th, tw, down * th)},
        {kSkinCentre, QRect(tw, th, across * tw, down * th)},
    };
    for (const Area &area : areas) {
        if (area.rect.isEmpty() || !visible.intersects(area.rect))
            continue;
        const QPixmap piece = LoadSkin(area.piece);
        if (piece.isNull())
            continue;
        painter.drawTiledPixmap(area.rect, piece.copy(0, 0, tw, th));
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
