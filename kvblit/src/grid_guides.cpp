/*
 * Thins a grid until its lines are far enough apart at the current scale, then paints grid and
 * guides in window pixels. PlanGrid has to run first: it widens the steps, then lowers the
 * subdivision against the widened steps. DrawGridAndGuides turns the area into work-area units,
 * has Lines list the positions there, paints them, and hands the guides to DrawGuidesExcluding.
 * Dividing by scale leads from work-area units to the window.
 */
#include "grid_guides.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kvblit {

// Doubles the step until it spans minimumSpacing whole window pixels: step 4 at scale 2 with
// minimum 5 goes 4, 8, 16, as 16 / 2 = 8. If the next doubling would pass limit, limit itself is
// the answer, so a limit of 10 gives 10 here. A step that is wide enough at once is returned even
// when larger than limit.
float CoarsenStep(float step, double scale, int minimumSpacing, int limit) {
    if (int(step / scale) >= minimumSpacing)
        return step;
    while (int(step / scale) < minimumSpacing) {
        if (step * 2 > float(limit))
            return float(limit);
        step *= 2;
    }
    return step;
}

namespace {

int ReduceFor(int stored, int current, float step, double scale, int minimumSpacing) {
    if (int(step / (current * scale)) >= minimumSpacing)
        return current;
    // Divisors are tried from the smallest, so the largest count that fits wins, and the remaining
    // lines still fall on original ones. Step 100 at scale 4 in 10 parts leaves 2 pixels, in 5
    // parts 5 pixels, so a minimum of 5 gives 5.
    for (int f = 2; f <= stored; ++f)
        if (stored % f == 0 && int(step / ((stored / f) * scale)) >= minimumSpacing)
            return stored / f;
    return 1;
}

bool Finite(float v) {
    return std::isfinite(v) && v > 0;
}

QColor ColourOf(DWORD c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

QColor SubdivisionColour(DWORD c) {
    // Halving and adding 128 moves each channel halfway to white: 0 becomes 128, 255 stays 255.
    return QColor(int(c & 0xFF) / 2 + 128, int(c >> 8 & 0xFF) / 2 + 128, int(c >> 16 & 0xFF) / 2 + 128);
}

// Window positions of the lines offset + k step / n within [first, last) (work-area units), each
// with whether it is a main line.
std::vector<std::pair<int, bool>> Lines(double offset, double step, int n, double first, double last,
                                        int origin, double scale) {
    std::vector<std::pair<int, bool>> out;
    const double spacing = step / n;
    // With offset 0, step 100 and n 10, the range 5 to 35 gives k = 1 to 3, so lines at 10, 20 and
    // 30. A k divisible by n is a main line, negative k included.
    const double kFirst = std::ceil((first - offset) / spacing);
    const double kLast = std::floor((last - offset) / spacing);
    if (kLast - kFirst > 100000)
        return out;
    for (double k = kFirst; k <= kLast; ++k) {
        const double p = offset + k * spacing;
        out.emplace_back(origin + int(std::lround(p / scale)), std::fmod(k, n) == 0);
    }
    return out;
}

void HorizontalLine(QPainter &p, int y, int x0, int x1, bool dotted, int picLeft) {
    if (!dotted) {
        p.drawLine(x0, y, x1, y);
        return;
    }
    // Dots are counted from the picture's left edge, not from x0, so pieces painted separately
    // keep one pattern.
    for (int x = x0; x <= x1; ++x)
        if (((x - picLeft) & 1) == 0)
            p.drawPoint(x, y);
}

void VerticalLine(QPainter &p, int x, int y0, int y1, bool dotted, int picTop) {
    if (!dotted) {
        p.drawLine(x, y0, x, y1);
        return;
    }
    for (int y = y0; y <= y1; ++y)
        if (((y - picTop) & 1) == 0)
            p.drawPoint(x, y);
}

int GuideWindow(int edge, int q, double scale) {
    // Rounds down for negative positions too, so part stays within 0 to 31: q = -33 gives whole -2
    // and part 31.
    const int whole = q >= 0 ? q / 32 : -((-q + 31) / 32);
    const int part = q - whole * 32;
    return edge + int(whole / scale + (part / scale) / 32);
}

} // namespace

int ReduceSubdivision(int subdivision, float stepY, float stepX, double scale, int minimumSpacing) {
    const int n = ReduceFor(subdivision, subdivision, stepY, scale, minimumSpacing);
    return ReduceFor(subdivision, n, stepX, scale, minimumSpacing);
}

GridPlan PlanGrid(const GridSettings &grid, double scale, int width, int height) {
    GridPlan plan;
    // Must precede CoarsenStep: a zero step could be doubled there forever, and ReduceFor divides
    // by the subdivision.
    if (!Finite(grid.stepX) || !Finite(grid.stepY) || grid.subdivision <= 0 || !(scale > 0))
        return plan;
    plan.stepX = CoarsenStep(grid.stepX, scale, grid.minimumSpacing, width);
    plan.stepY = CoarsenStep(grid.stepY, scale, grid.minimumSpacing, height);
    plan.subdivision =
        ReduceSubdivision(grid.subdivision, plan.stepY, plan.stepX, scale, grid.minimumSpacing);
    // CoarsenStep can answer its limit, so a width or height of 0 may come back as the step.
    plan.usable = plan.stepX > 0 && plan.stepY > 0;
    return plan;
}

int Guides::Add(int position, bool horizontalGuide) {
    std::vector<int> &list = horizontalGuide ? horizontal : vertical;
    // Keeps the list ascending, which Remove's binary search relies on. Equal positions may stand
    // twice, and Remove takes out one of them.
    list.insert(std::upper_bound(list.begin(), list.end(), position), position);
    return 1;
}

void Guides::Remove(int position, bool horizontalGuide) {
    std::vector<int> &list = horizontalGuide ? horizontal : vertical;
    const auto it = std::lower_bound(list.begin(), list.end(), position);
    if (it != list.end() && *it == position)
        list.erase(it);
}

void DrawGridAndGuides(QPainter &painter, const GridSettings &grid, const GridPlan &plan,
                       const Guides &guides, const GridGeometry &g, const QRect &area) {
    if (area.isEmpty() || !plan.usable)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const double s = g.scale;
    const int left = g.imageRect.left(), top = g.imageRect.top();
    const double x0 = (area.left() - left) * s, x1 = (area.right() + 1 - left) * s;
    const double y0 = (area.top() - top) * s, y1 = (area.bottom() + 1 - top) * s;
    if (grid.shown) {
        const int n = plan.subdivision;
        const auto columns = Lines(grid.offset.x, plan.stepX, n, x0, x1, left, s);
        // The vertical offset counts up from the bottom row of the work area, while window rows
        // count down.
        const auto rows = Lines(g.waHeight - 1 - grid.offset.y, plan.stepY, n, y0, y1, top, s);
        if (grid.style == 2) {
            painter.setPen(ColourOf(grid.colour));
            // Style 2 marks only crossings that involve a main line, so main lines appear as dots
            // at the subdivision spacing.
            for (const auto &[y, mainRow] : rows)
                for (const auto &[x, mainColumn] : columns)
                    if ((mainRow || mainColumn) && area.contains(x, y))
                        painter.drawPoint(x, y);
        } else {
            for (const auto &[y, main] : rows) {
                if (y < area.top() || y > area.bottom())
                    continue;
                painter.setPen(main ? ColourOf(grid.colour) : SubdivisionColour(grid.colour));
                HorizontalLine(painter, y, area.left(), area.right(), !main || grid.style == 1, left);
            }
            for (const auto &[x, main] : columns) {
                if (x < area.left() || x > area.right())
                    continue;
                painter.setPen(main ? ColourOf(grid.colour) : SubdivisionColour(grid.colour));
                VerticalLine(painter, x, area.top(), area.bottom(), !main || grid.style == 1, top);
            }
        }
    }
    painter.restore();
    if (guides.shown)
        DrawGuidesExcluding(painter, guides, g, area, QRect());
}

void DrawGuidesExcluding(QPainter &painter, const Guides &guides, const GridGeometry &g, const QRect &area,
                         const QRect &excluded) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(ColourOf(guides.colour));
    const bool dotted = guides.style != 0;
    for (int q : guides.horizontal) {
        const int y = GuideWindow(g.imageRect.top(), q, g.scale);
        if (y < area.top() || y > area.bottom())
            continue;
        // An empty excluded rectangle, as DrawGridAndGuides passes, leaves the guide whole.
        if (excluded.isEmpty() || y < excluded.top() || y > excluded.bottom()) {
            HorizontalLine(painter, y, area.left(), area.right(), dotted, g.imageRect.left());
        } else {
            HorizontalLine(painter, y, area.left(), excluded.left() - 1, dotted, g.imageRect.left());
            HorizontalLine(painter, y, excluded.right() + 1, area.right(), dotted, g.imageRect.left());
        }
    }
    for (int q : guides.vertical) {
        const int x = GuideWindow(g.imageRect.left(), q, g.scale);
        if (x < area.left() || x > area.right())
            continue;
        if (!excluded.isEmpty() && x >= excluded.left() && x <= excluded.right()) {
            VerticalLine(painter, x, area.top(), excluded.top() - 1, dotted, g.imageRect.top());
            VerticalLine(painter, x, excluded.bottom() + 1, area.bottom(), dotted, g.imageRect.top());
        } else {
            VerticalLine(painter, x, area.top(), area.bottom(), dotted, g.imageRect.top());
        }
    }
    painter.restore();
}

} // namespace kvblit
