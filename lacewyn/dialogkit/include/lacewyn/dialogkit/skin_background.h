#pragma once
// The nine-piece skin background of dialogs, pages and sheets, and the rule that keeps a skinned
// window's size on whole tiles.
#include <platform/win32/records.h>

#include <QRect>
#include <QRegion>
#include <QSize>

class QPainter;

namespace lacewyn {

// Skin bitmap ids of the nine pieces; the top edge's size is the tile size of the whole skin.
enum SkinPiece {
    kSkinTopLeft = 330,
    kSkinTop = 321,
    kSkinTopRight = 322,
    kSkinRight = 323,
    kSkinBottomRight = 324,
    kSkinBottom = 325,
    kSkinBottomLeft = 326,
    kSkinLeft = 327,
    kSkinCentre = 328,
};

// The tile size of the skin: the size of the top edge bitmap; empty when it is missing.
QSize SkinTileSize();

// Paints the nine pieces over a client area of the given size with tiles of the given size.
// Pieces outside visible are not loaded. Each tile is the piece's top-left tile-sized corner.
void PaintSkinBackground(QPainter &painter, QSize client, QSize tile, const QRegion &visible);

// How far a client size falls short of whole tiles.
QSize TileShortfall(QSize client, QSize tile);

// The sizing edges of a window being dragged, as the system numbers them.
enum SizingEdge {
    kEdgeLeft = 1,
    kEdgeRight,
    kEdgeTop,
    kEdgeTopLeft,
    kEdgeTopRight,
    kEdgeBottom,
    kEdgeBottomLeft,
    kEdgeBottomRight
};

// Snaps the dragged edge(s) so the window's outer size becomes whole tiles, rounding down.
// A tile side of 0 leaves that direction alone.
RECT SnapSizingRect(int edge, RECT rect, QSize tile);

} // namespace lacewyn
