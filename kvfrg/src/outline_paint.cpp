#include "outline_paint.h"

#include "strip_coverage.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

// Strips along one device line are gathered into one; strips are drawn in batches, each on its
// own and in order, so an inverting raster operation still applies once per strip.
class StripGatherer {
public:
    StripGatherer(QPainter &painter, Rop rop) : painter_(painter), rop_(rop) { strips_.reserve(kBatch); }
    ~StripGatherer() {
        Flush();
        FillStrips(painter_, strips_, rop_);
    }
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
    static constexpr std::size_t kBatch = 4096;

    void Flush() {
        if (!pending_.isEmpty())
            strips_.push_back(pending_);
        pending_ = QRect();
        if (strips_.size() >= kBatch) {
            FillStrips(painter_, strips_, rop_);
            strips_.clear();
        }
    }
    QPainter &painter_;
    Rop rop_;
    QRect pending_;
    std::vector<QRect> strips_;
};

// Window ranges of picture ranges along one axis. The transform maps each axis on its own, so a
// range's image depends only on its ends; short ranges, nearly every step of a jagged contour,
// are worked out once per start and length over [first, last].
class AxisRanges {
public:
    AxisRanges(const KVXFORM &xform, int options, bool horizontal, int first, int last)
        : xform_(xform), options_(options), horizontal_(horizontal), first_(first),
          shifts_(ShiftsOnly(horizontal ? xform.GetXFactor() : xform.GetYFactor(), first, last, shift_)),
          known_(shifts_ ? 0 : CacheSize(first, last), 0), ranges_(known_.size()) {}

    // The window range [first, second) of the picture range [lo, hi), lo < hi.
    std::pair<int32_t, int32_t> Map(int32_t lo, int32_t hi) {
        if (shifts_)
            return {lo + shift_, hi + shift_};
        const int64_t length = int64_t(hi) - lo;
        const int64_t i = (int64_t(lo) - first_) * kCachedLengths + (length - 1);
        if (length < 1 || length > kCachedLengths || i < 0 || i >= int64_t(known_.size()))
            return Compute(lo, hi);
        if (!known_[std::size_t(i)]) {
            ranges_[std::size_t(i)] = Compute(lo, hi);
            known_[std::size_t(i)] = 1;
        }
        return ranges_[std::size_t(i)];
    }

private:
    static constexpr int kCachedLengths = 16;

    // A factor of one with a whole offset moves every coordinate of [first - 1, last + 1] by the
    // same amount whatever the rounding, as long as nothing saturates.
    static bool ShiftsOnly(const XFFACT &f, int32_t first, int32_t last, int32_t &shift) {
        const int64_t a = f.anum(), b = f.bnum(), den = int32_t(f.den());
        if (den <= 0 || a != den || b % den != 0)
            return false;
        const int64_t s = -b / den;
        if (int64_t(first) - 1 + s < INT32_MIN || int64_t(last) + 1 + s > INT32_MAX)
            return false;
        shift = int32_t(s);
        return true;
    }

    // Past this many coordinates the ranges are worked out each time.
    static std::size_t CacheSize(int32_t first, int32_t last) {
        const int64_t n = int64_t(last) - first + 1;
        return n > 0 && n <= (int64_t(1) << 20) ? std::size_t(n) * kCachedLengths : 0;
    }

    std::pair<int32_t, int32_t> Compute(int32_t lo, int32_t hi) const {
        RECT r = horizontal_ ? RECT{lo, 0, hi, 1} : RECT{0, lo, 1, hi};
        xform_.RevXForm(r, options_);
        std::pair<int32_t, int32_t> range =
            horizontal_ ? std::pair{r.left, r.right} : std::pair{r.top, r.bottom};
        if (range.first > range.second)
            std::swap(range.first, range.second);
        return range;
    }

    const KVXFORM &xform_;
    int options_;
    bool horizontal_;
    int32_t first_;
    int32_t shift_ = 0;
    bool shifts_;
    std::vector<uint8_t> known_;
    std::vector<std::pair<int32_t, int32_t>> ranges_;
};

// The picture points every chain passes through lie within this rectangle.
QRect ChainExtent(const Contours &chains, QPoint corner) {
    if (chains.empty())
        return {};
    const QRect &v = chains.vertices();
    // One more on each side covers the strips beside the outermost steps.
    auto clamp = [](int64_t value) { return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
    return QRect(
        QPoint(clamp(int64_t(v.left()) + corner.x() - 1), clamp(int64_t(v.top()) + corner.y() - 1)),
        QPoint(clamp(int64_t(v.right()) + corner.x() + 1), clamp(int64_t(v.bottom()) + corner.y() + 1)));
}

// The window strips of chain steps: each step's picture rectangle is mapped, clipped when asked,
// and narrowed to its window edge on the selected side.
template <class Add> class StripMapper {
public:
    StripMapper(const ContourPaint &p, const QRect &pictureWindow, const QRect &extent, Add &add)
        : p_(p), pictureWindow_(pictureWindow), add_(add),
          // Horizontal steps map with options 12, vertical ones with options 3.
          horizontalX_(*p.xform, 12, true, extent.left(), extent.right()),
          horizontalY_(*p.xform, 12, false, extent.top(), extent.bottom()),
          verticalX_(*p.xform, 3, true, extent.left(), extent.right()),
          verticalY_(*p.xform, 3, false, extent.top(), extent.bottom()),
          // With both picture rectangles proper, rectangle tests reduce to comparisons of ends.
          plainClip_(p.pictureInPicture.isValid() && pictureWindow.isValid()) {}

    // A run of n steps from `at` in `Direction`; answers the run's other end.
    template <uint8_t Direction> QPoint Step(QPoint at, int n) {
        RECT r;
        QPoint next = at;
        if constexpr (Direction == kEast) {
            r = {at.x(), at.y(), at.x() + n, at.y() + 1};
            next.rx() += n;
        } else if constexpr (Direction == kWest) {
            r = {at.x() - n, at.y() - 1, at.x(), at.y()};
            next.rx() -= n;
        } else if constexpr (Direction == kSouth) {
            r = {at.x() - 1, at.y(), at.x(), at.y() + n};
            next.ry() += n;
        } else {
            r = {at.x(), at.y() - n, at.x() + 1, at.y()};
            next.ry() -= n;
        }
        const QRect &picture = p_.pictureInPicture;
        if (p_.clip && !(plainClip_ ? r.left <= picture.right() && picture.left() < r.right &&
                                          r.top <= picture.bottom() && picture.top() < r.bottom
                                    : ToQRect(r).intersects(picture)))
            return next;
        constexpr bool horizontal = Direction == kEast || Direction == kWest;
        const auto [left, right] = (horizontal ? horizontalX_ : verticalX_).Map(r.left, r.right);
        const auto [top, bottom] = (horizontal ? horizontalY_ : verticalY_).Map(r.top, r.bottom);
        QRect w;
        if (!plainClip_) {
            w = ToQRect({left, top, right, bottom});
            if (p_.clip)
                w = w.intersected(pictureWindow_);
        } else if (p_.clip) {
            w = QRect(QPoint(std::max(left, pictureWindow_.left()), std::max(top, pictureWindow_.top())),
                      QPoint(std::min(right - 1, pictureWindow_.right()),
                             std::min(bottom - 1, pictureWindow_.bottom())));
        } else {
            w = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        }
        if (w.isEmpty())
            return next;
        if constexpr (Direction == kEast)
            w.setTop(w.bottom());
        else if constexpr (Direction == kWest)
            w.setBottom(w.top());
        else if constexpr (Direction == kSouth)
            w.setLeft(w.right());
        else
            w.setRight(w.left());
        add_(w);
        return next;
    }

private:
    const ContourPaint &p_;
    const QRect &pictureWindow_;
    Add &add_;
    AxisRanges horizontalX_, horizontalY_, verticalX_, verticalY_;
    bool plainClip_;
};

// Calls `add` with the window strip of every step of every chain.
template <class Add>
void ForEachStrip(const Contours &chains, const ContourPaint &p, const QRect &pictureWindow, Add &&add) {
    const QRect extent = ChainExtent(chains, p.maskCorner);
    if (extent.isNull())
        return;
    StripMapper<Add> mapper(p, pictureWindow, extent, add);
    for (const Chain &chain : chains) {
        QPoint at = chain.start + p.maskCorner;
        for (uint8_t code : chain.codes) {
            const int n = (code & 0x3F) + 1;
            switch (code & 0xC0) {
            case kEast:
                at = mapper.template Step<kEast>(at, n);
                break;
            case kWest:
                at = mapper.template Step<kWest>(at, n);
                break;
            case kSouth:
                at = mapper.template Step<kSouth>(at, n);
                break;
            default:
                at = mapper.template Step<kNorth>(at, n);
                break;
            }
        }
    }
}

} // namespace

void SelectPattern(QPainter &painter, int phase) {
    painter.setBrush(PatternBrush());
    painter.setBrushOrigin(phase & 7, 0);
}

void FillStrip(QPainter &painter, const QRect &r, Rop rop) {
    FillStrips(painter, {r}, rop);
}

void FillStrips(QPainter &painter, const std::vector<QRect> &strips, Rop rop) {
    if (strips.empty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (rop == Rop::PatInvert)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawRects(strips.data(), int(strips.size()));
    painter.restore();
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

QRect ToQRect(const RECT &r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

RECT ToRECT(const VXRect &r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

QRect ToWindow(const KVXFORM &xform, RECT r, int options) {
    xform.RevXForm(r, options);
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return ToQRect(r);
}

void DrawContours(QPainter &painter, const Contours &chains, const ContourPaint &p) {
    const QRect pictureWindow = ToWindow(*p.xform,
                                         {p.pictureInPicture.left(), p.pictureInPicture.top(),
                                          p.pictureInPicture.right() + 1, p.pictureInPicture.bottom() + 1},
                                         64);
    if (p.clip)
        painter.setClipRect(pictureWindow, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Copied strips only add up to the pixels they cover, which can be drawn at once.
    if (p.rop == Rop::PatCopy) {
        if (auto coverage = StripCoverage::For(painter)) {
            ForEachStrip(chains, p, pictureWindow, [&](const QRect &w) { coverage->Add(w); });
            coverage->Paint(painter);
            return;
        }
    }
    StripGatherer strips(painter, p.rop);
    ForEachStrip(chains, p, pictureWindow, [&](const QRect &w) { strips.Add(w); });
}

} // namespace kvfrg
