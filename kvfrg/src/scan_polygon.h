#pragma once
// Scanline conversion of polygons by pixel-centre sampling. A pixel is covered when its centre
// lies inside under the fill rule; a centre exactly on an edge belongs to the span on its right
// (left edges inclusive, right edges exclusive). Centres sit at half-integers, so integer
// vertices never put a centre on a horizontal edge, and the crossing arithmetic below is exact
// for them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kvfrg {

struct PointD {
    double x, y;
};

constexpr int kAlternate = 1;
constexpr int kWinding = 2;

struct Crossing {
    double x;
    int dir;
    bool operator<(const Crossing &o) const { return x < o.x; }
};

class PolygonScanner {
public:
    PolygonScanner(const PointD *points, std::size_t count) {
        edges_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const PointD &a = points[i], &b = points[(i + 1) % count];
            if (a.y == b.y)
                continue;
            const bool down = a.y < b.y;
            edges_.push_back(down ? Edge{a, b, 1} : Edge{b, a, -1});
            minY_ = std::min(minY_, std::min(a.y, b.y));
            maxY_ = std::max(maxY_, std::max(a.y, b.y));
        }
        std::sort(edges_.begin(), edges_.end(),
                  [](const Edge &p, const Edge &q) { return p.top.y < q.top.y; });
    }

    // Crossings of row y's centre line, sorted by x.
    template <class Sink> void Scan(int64_t yFrom, int64_t yTo, Sink &&sink) {
        if (edges_.empty())
            return;
        yFrom = std::max<int64_t>(yFrom, int64_t(std::floor(minY_ - 0.5)));
        yTo = std::min<int64_t>(yTo, int64_t(std::ceil(maxY_)) + 1);
        std::size_t next = 0;
        std::vector<const Edge *> active;
        std::vector<Crossing> crossings;
        for (int64_t y = yFrom; y < yTo; ++y) {
            const double yc = double(y) + 0.5;
            while (next < edges_.size() && edges_[next].top.y <= yc)
                active.push_back(&edges_[next++]);
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [yc](const Edge *e) { return e->bottom.y <= yc; }),
                         active.end());
            if (active.empty()) {
                if (next == edges_.size())
                    break;
                continue;
            }
            crossings.clear();
            for (const Edge *e : active) {
                if (e->top.y > yc)
                    continue;
                const double x =
                    e->top.x + ((yc - e->top.y) * (e->bottom.x - e->top.x)) / (e->bottom.y - e->top.y);
                crossings.push_back({x, e->dir});
            }
            std::sort(crossings.begin(), crossings.end());
            sink(y, crossings);
        }
    }

    // Covered pixel runs [x0, x1) of each row under the fill rule.
    template <class SpanSink> void Spans(int64_t yFrom, int64_t yTo, int fillMode, SpanSink &&sink) {
        Scan(yFrom, yTo, [&](int64_t y, const std::vector<Crossing> &c) {
            int winding = 0;
            double start = 0;
            for (std::size_t i = 0; i < c.size(); ++i) {
                const int before = winding;
                winding += fillMode == kWinding ? c[i].dir : (winding ? -1 : 1);
                if (before == 0 && winding != 0)
                    start = c[i].x;
                else if (before != 0 && winding == 0) {
                    const int64_t x0 = int64_t(std::ceil(start - 0.5)), x1 = int64_t(std::ceil(c[i].x - 0.5));
                    if (x1 > x0)
                        sink(y, x0, x1);
                }
            }
        });
    }

private:
    struct Edge {
        PointD top, bottom;
        int dir;
    };
    std::vector<Edge> edges_;
    double minY_ = 1e300, maxY_ = -1e300;
};

} // namespace kvfrg
