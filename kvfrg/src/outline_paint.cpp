#include "outline_paint.h"

#include <QImage>

#include <algorithm>

namespace kvfrg {

namespace {

// Rows top to bottom, leftmost pixel in the most significant bit; 1 is white.
constexpr uint8_t kPattern[8] = {0x0F, 0x1E, 0x3C, 0x78, 0xF0, 0xE1, 0xC3, 0x87};

const QBrush &PatternBrush() {
    static const QBrush brush = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(x, y, (kPattern[y] >> (7 - x)) & 1 ? 0xFFFFFFFFu : 0xFF000000u);
        return QBrush(image);
    }();
    return brush;
}

// Strips along one device line are gathered and drawn as one.
class StripGatherer {
public:
    StripGatherer(QPainter &painter, Rop rop) : painter_(painter), rop_(rop) {}
    ~StripGatherer() { Flush(); }
    void Add(const QRect &r) {
        if (r.isEmpty())
            return;
        if (!pending_.isEmpty()) {
            const bool sameColumns = r.left() == pending_.left() && r.right() == pending_.right() &&
                                     r.top() <= pending_.bottom() + 1 && r.bottom() >= pending_.top() - 1;
            const bool sameRows = r.top() == pending_.top() && r.bottom() == pending_.bottom() &&
                                  r.left() <= pending_.right() + 1 && r.right() >= pending_.left() - 1;
            if (sameColumns || sameRows) {
                pending_ = pending_.united(r);
                return;
            }
        }
        Flush();
        pending_ = r;
    }

private:
    void Flush() {
        if (!pending_.isEmpty())
            FillStrip(painter_, pending_, rop_);
        pending_ = QRect();
    }
    QPainter &painter_;
    Rop rop_;
    QRect pending_;
};

} // namespace

void SelectPattern(QPainter &painter, int phase) {
    painter.setBrush(PatternBrush());
    painter.setBrushOrigin(phase & 7, 0);
}

void FillStrip(QPainter &painter, const QRect &r, Rop rop) {
    if (rop == Rop::PatCopy) {
        painter.fillRect(r, painter.brush());
        return;
    }
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(r, painter.brush());
    painter.setCompositionMode(mode);
}

void DrawFrame(QPainter &painter, const QRect &r, Rop rop) {
    if (r.isEmpty())
        return;
    const int w = r.width(), h = r.height();
    FillStrip(painter, QRect(r.left(), r.top(), w, 1), rop);
    if (h > 2) {
        FillStrip(painter, QRect(r.left(), r.top() + 1, 1, h - 2), rop);
        if (w > 1)
            FillStrip(painter, QRect(r.right(), r.top() + 1, 1, h - 2), rop);
    }
    if (h > 1)
        FillStrip(painter, QRect(r.left(), r.bottom(), w, 1), rop);
}

QRect ToQRect(const RECT &r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

RECT ToRECT(const VXRect &r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

QRect ToWindow(const KVXFORM &xform, RECT r, int options) {
    xform.RevXForm(r, options);
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return ToQRect(r);
}

void DrawContours(QPainter &painter, const std::vector<Chain> &chains, const ContourPaint &p) {
    const QRect pictureWindow = ToWindow(*p.xform, {p.pictureInPicture.left(), p.pictureInPicture.top(),
                                                    p.pictureInPicture.right() + 1, p.pictureInPicture.bottom() + 1},
                                         64);
    if (p.clip)
        painter.setClipRect(pictureWindow, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    StripGatherer strips(painter, p.rop);
    for (const Chain &chain : chains) {
        QPoint at = chain.start + p.maskCorner;
        for (uint8_t code : chain.codes) {
            const int n = (code & 0x3F) + 1;
            const uint8_t direction = code & 0xC0;
            RECT r;
            switch (direction) {
            case kEast:
                r = {at.x(), at.y(), at.x() + n, at.y() + 1};
                break;
            case kWest:
                r = {at.x() - n, at.y() - 1, at.x(), at.y()};
                break;
            case kSouth:
                r = {at.x() - 1, at.y(), at.x(), at.y() + n};
                break;
            default:
                r = {at.x(), at.y() - n, at.x() + 1, at.y()};
                break;
            }
            at += QPoint(direction == kEast ? n : direction == kWest ? -n : 0,
                         direction == kSouth ? n : direction == kNorth ? -n : 0);
            const QRect inPicture = ToQRect(r);
            if (p.clip && !inPicture.intersects(p.pictureInPicture))
                continue;
            const bool horizontal = direction == kEast || direction == kWest;
            QRect w = ToWindow(*p.xform, r, horizontal ? 12 : 3);
            if (p.clip)
                w = w.intersected(pictureWindow);
            if (w.isEmpty())
                continue;
            switch (direction) {
            case kEast:
                w.setTop(w.bottom());
                break;
            case kWest:
                w.setBottom(w.top());
                break;
            case kSouth:
                w.setLeft(w.right());
                break;
            default:
                w.setRight(w.left());
                break;
            }
            strips.Add(w);
        }
    }
}

} // namespace kvfrg
