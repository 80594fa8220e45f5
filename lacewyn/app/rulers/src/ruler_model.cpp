#include <lacewyn/rulers/ruler_model.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace lacewyn {

namespace {

constexpr int L1 = kTickLength[1], L2 = kTickLength[2], L3 = kTickLength[3], L4 = kTickLength[4],
              L5 = kTickLength[5];

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// Collects ticks and labels inside the canvas span [first, last].
class RulerBuilder {
public:
    explicit RulerBuilder(const RulerAxis &axis) : axis_(axis) {
        const int shift = axis.origin < 0 ? -axis.origin : 0;
        layout_.first = axis.start + shift;
        const double extent =
            std::min(axis.canvas / axis.scale, static_cast<double>(std::max(axis.visible, 0)));
        layout_.last = layout_.first + static_cast<int>(extent);
    }

    double First() const { return layout_.first; }
    // Whether a position, truncated to its pixel, lies before or inside the span's end. Compared
    // as doubles: far out of the span a position may not fit an int.
    bool Before(double pos) const { return pos < layout_.last; }
    bool Inside(double pos) const { return pos < layout_.last + 1.0; }
    // The scroll position that moves the ruler; a negative one has moved the span instead.
    int Origin() const { return std::max(axis_.origin, 0); }

    // The first label on the strip: its index (its value in label steps) and position.
    std::pair<int, double> FirstLabel(double labelSpacing) const {
        const int origin = Origin();
        if (origin <= 0)
            return {0, First()};
        const int k = static_cast<int>(origin / labelSpacing) + 1;
        return {k, First() + k * labelSpacing - origin};
    }

    void Tick(int pos, int length) {
        if (pos >= layout_.first && pos <= layout_.last)
            layout_.ticks.push_back({pos, length});
    }
    void Label(int pos, QString text, bool withTick = true) {
        if (pos < layout_.first || pos > layout_.last)
            return;
        if (withTick)
            layout_.ticks.push_back({pos, kLabelTickLength});
        layout_.labels.push_back({pos, std::move(text)});
    }
    RulerLayout Take() { return std::move(layout_); }

private:
    const RulerAxis &axis_;
    RulerLayout layout_;
};

int LabelStep(double unit) {
    return unit >= kMinLabelSpacing ? 1 : static_cast<int>(kMinLabelSpacing / unit + 0.5);
}

// A ruler in whole units of `unit` pixels with labels every `step` units and `count` ticks at
// `spacing` after each label; lengthOf(i) gives the length of the i-th tick (from 1), and
// halfLabel(i, value) may label a tick.
struct UnitRuler {
    double unit;
    int step;
    double labelValueStep; // the label's value grows by this per label (units or points)
    int count;
    double spacing;
    std::function<int(int)> lengthOf;
    std::function<QString(int, long long)> tickLabel; // may be null
};

void DrawUnitRuler(RulerBuilder &ruler, const UnitRuler &r) {
    const double labelSpacing = r.step * r.unit;
    const int origin = ruler.Origin();
    auto [k, pos] = ruler.FirstLabel(labelSpacing);
    if (origin > 0) {
        // Ticks between the span's start and the first label, numbered from the unit before them.
        if (r.count > 0 && r.spacing > 0) {
            int i = static_cast<int>((origin - static_cast<int>(origin / r.unit) * r.unit) / r.spacing) + 1;
            const auto before = static_cast<long long>((k - 1) * r.labelValueStep);
            for (double t = ruler.First() + (static_cast<int>(origin / r.spacing) + 1) * r.spacing - origin;
                 std::floor(t) < std::floor(pos) && ruler.Inside(t); t += r.spacing, ++i) {
                ruler.Tick(static_cast<int>(t), r.lengthOf(i));
                if (r.tickLabel)
                    if (QString text = r.tickLabel(i, before); !text.isEmpty())
                        ruler.Label(static_cast<int>(t), text, false);
            }
        }
    }
    for (; ruler.Before(pos); pos += labelSpacing, ++k) {
        const auto value = static_cast<long long>(k * r.labelValueStep);
        ruler.Label(static_cast<int>(pos), QString::number(value));
        for (int i = 1; i <= r.count; ++i) {
            const double t = pos + i * r.spacing;
            if (!ruler.Inside(t))
                break;
            ruler.Tick(static_cast<int>(t), r.lengthOf(i));
            if (r.tickLabel)
                if (QString text = r.tickLabel(i, value); !text.isEmpty())
                    ruler.Label(static_cast<int>(t), text, false);
        }
    }
}

void DrawCentimetres(RulerBuilder &ruler, const RulerAxis &axis) {
    const double unit = axis.ppi / (2.54 * axis.scale);
    const int n = LabelStep(unit);
    const double between = n * unit;
    UnitRuler r{unit, n, static_cast<double>(n), 0, 0, {}, {}};
    if (unit / 10 >= kMinTickSpacing) {
        r.count = 10 * n - 1;
        r.spacing = unit / 10;
        r.lengthOf = [](int i) { return i % 5 == 0 ? L1 : L5; };
        // Wide centimetres label their half too.
        if (unit > 20 * kRulerFontPoints)
            r.tickLabel = [](int i, long long value) {
                return i == 5 ? QString::number(value) + QStringLiteral(".5") : QString();
            };
    } else if (unit / 5 >= kMinTickSpacing) {
        r.count = 5 * n - 1;
        r.spacing = unit / 5;
        r.lengthOf = [](int) { return L4; };
    } else if (unit / 2 >= kMinTickSpacing) {
        r.count = 2 * n - 1;
        r.spacing = unit / 2;
        r.lengthOf = [](int i) { return i % 2 == 0 ? L1 : L5; };
    } else if (n > 1 && between / (n - 1) >= kMinTickSpacing) {
        r.count = n - 1;
        r.spacing = unit;
        r.lengthOf = [](int) { return L4; };
    }
    DrawUnitRuler(ruler, r);
}

int InchTickLength(int count, int step, int i) {
    if (count == step)
        return i % 5 == 0 ? L2 : L4;
    switch (count) {
    case 31:
        return i % 16 == 0 ? L1 : i % 8 == 0 ? L2 : i % 4 == 0 ? L3 : i % 2 == 0 ? L4 : L5;
    case 15:
        return i % 8 == 0 ? L1 : i % 4 == 0 ? L2 : i % 2 == 0 ? L3 : L4;
    case 7:
        return i % 4 == 0 ? L1 : i % 2 == 0 ? L2 : L4;
    case 3:
        return i % 2 == 0 ? L1 : L4;
    default:
        return L4;
    }
}

// The halving subdivision of a label spacing: parts between labels, or 0.
int HalvingParts(double between) {
    for (int parts = 32; parts >= 2; parts /= 2)
        if (between / parts >= kMinTickSpacing)
            return parts;
    return 0;
}

void SubdivideByHalving(UnitRuler &r, double between, double inch) {
    if (const int parts = HalvingParts(between)) {
        r.count = parts - 1;
        r.spacing = between / parts;
    } else if (inch >= kMinTickSpacing) {
        r.count = r.step;
        r.spacing = inch;
    }
    r.lengthOf = [count = r.count, step = r.step](int i) { return InchTickLength(count, step, i); };
}

void DrawInches(RulerBuilder &ruler, const RulerAxis &axis) {
    const double unit = axis.ppi / axis.scale;
    const int n = LabelStep(unit);
    UnitRuler r{unit, n, static_cast<double>(n), 0, 0, {}, {}};
    SubdivideByHalving(r, n * unit, unit);
    DrawUnitRuler(ruler, r);
}

void DrawPoints(RulerBuilder &ruler, const RulerAxis &axis) {
    const double inch = axis.ppi / axis.scale;
    for (int points : {1, 3, 6, 12, 36}) {
        const double between = inch * points / 72;
        if (between < kMinLabelSpacing)
            continue;
        UnitRuler r{between, 1, static_cast<double>(points), 0, 0, {}, {}};
        if (points == 3 || points == 6 || points == 12) {
            for (int parts : {12, 6, 4, 3, 2})
                if (points % parts == 0 && between / parts >= kMinTickSpacing) {
                    r.count = parts - 1;
                    r.spacing = between / parts;
                    r.lengthOf = [parts](int i) { return 2 * i == parts ? L2 : L4; };
                    break;
                }
        } else {
            SubdivideByHalving(r, between, 0);
        }
        DrawUnitRuler(ruler, r);
        return;
    }
    const int n = LabelStep(inch);
    UnitRuler r{inch, n, 72.0 * n, 0, 0, {}, {}};
    SubdivideByHalving(r, n * inch, inch);
    DrawUnitRuler(ruler, r);
}

// Ticks between two labels of u canvas pixels.
int StitchTicks(int u, double scale) {
    int v = 1, m = u;
    while (m > 99) {
        m /= 10;
        v *= 10;
    }
    auto fits = [&](int times) { return static_cast<int>(times * v / scale) >= kMinTickSpacing; };
    switch (m) {
    case 2:
        return fits(1) ? 1 : 0;
    case 5:
        return fits(1) ? 4 : 0;
    case 10:
        return fits(1) ? 9 : fits(2) ? 4 : fits(5) ? 1 : 0;
    case 20:
        return fits(2) ? 9 : fits(5) ? 3 : 0;
    case 50:
        return fits(5) ? 9 : fits(10) ? 4 : 0;
    default:
        return 0;
    }
}

void DrawStitches(RulerBuilder &ruler, const RulerAxis &axis) {
    const int cell = axis.chart ? std::max(axis.cell, 1) : 1;
    auto labelStep = [&](int canvasPixels) { return RoundToNiceStep(canvasPixels / cell) * cell; };
    // Bounded so that the steps stay well inside an int at any scale.
    const int t = static_cast<int>(std::min(axis.scale * 50, 1e8));
    int u = labelStep(t);
    double w = u / axis.scale;
    if (w < kMinLabelSpacing) {
        u = labelStep(2 * u);
        w = u / axis.scale;
    }
    if (w < 1e-3) // no label could be told from the next
        return;
    const int s = StitchTicks(u, axis.scale);
    const double spacing = w / (s + 1);
    const int middle = s == 9 ? 4 : s == 3 ? 1 : -1;
    auto length = [middle](int k) { return k == middle ? L2 : L4; };
    auto round = [](double pos) { return static_cast<int>(std::lround(pos)); };

    const int origin = ruler.Origin();
    auto [k, pos] = ruler.FirstLabel(w);
    if (origin > 0) {
        int tick = static_cast<int>((origin - static_cast<int>(origin / w) * w) / spacing);
        for (double at = ruler.First() + (static_cast<int>(origin / spacing) + 1) * spacing - origin;
             tick < s && ruler.Inside(at + 0.5); at += spacing, ++tick)
            ruler.Tick(round(at), length(tick));
    }
    // Positions round to the nearest pixel: a position p is pixel floor(p + 0.5).
    for (; ruler.Before(pos + 0.5); pos += w, ++k) {
        ruler.Label(round(pos), QString::number(static_cast<long long>(u) * k / cell));
        for (int tick = 0; tick < s; ++tick) {
            const double at = pos + (tick + 1) * spacing;
            if (!ruler.Inside(at + 0.5))
                break;
            ruler.Tick(round(at), length(tick));
        }
    }
}

} // namespace

bool RulerMetrics::Set(int w, int h, uint32_t res, int unitCode, double s, int ox, int oy) {
    if (w <= 0 || h <= 0 || (res & 0xFFFF) == 0 || (res >> 16) == 0 || !PositiveFinite(s))
        return false;
    *this = {w, h, res, unitCode, s, ox, oy};
    return true;
}

void RulerMetrics::SetScale(double s) {
    if (PositiveFinite(s))
        scale = s;
}

int RoundToNiceStep(int a) {
    int c = 1;
    while (a / 10 >= c)
        c *= 10;
    const int d = a / c;
    if (d <= 1)
        return c;
    if (d <= 3)
        return 2 * c;
    if (d <= 7)
        return 5 * c;
    return 10 * c;
}

RulerLayout LayoutRuler(const RulerAxis &axis) {
    RulerBuilder ruler(axis);
    if (!PositiveFinite(axis.scale) || !PositiveFinite(axis.ppi) || axis.canvas <= 0)
        return ruler.Take();
    // Below a thousandth of a pixel per inch no tick or label could be told apart.
    if (axis.units != kRulerStitches && axis.ppi / axis.scale < 1e-3)
        return ruler.Take();
    switch (axis.units) {
    case kRulerCentimetres:
        DrawCentimetres(ruler, axis);
        break;
    case kRulerInches:
        DrawInches(ruler, axis);
        break;
    case kRulerPoints:
        DrawPoints(ruler, axis);
        break;
    case kRulerStitches:
        DrawStitches(ruler, axis);
        break;
    default:
        break;
    }
    return ruler.Take();
}

} // namespace lacewyn
