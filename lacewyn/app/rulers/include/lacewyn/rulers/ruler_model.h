#pragma once
// The arithmetic of the rulers: where the ticks and labels of one ruler go, for centimetres,
// inches, points and stitches (or picture pixels), at any scale and scroll position. Positions
// are pixels along the ruler strip; nothing here draws.
#include <QString>

#include <cstdint>
#include <vector>

namespace lacewyn {

enum RulerUnits { kRulerCentimetres = 0, kRulerInches = 1, kRulerStitches = 2, kRulerPoints = 3 };

// Thickness, spacings and tick lengths of the rulers.
inline constexpr int kRulerThickness = 20;
inline constexpr int kMinTickSpacing = 5;
inline constexpr int kMinLabelSpacing = 30;
inline constexpr int kRulerFontPoints = 7;
inline constexpr int kLabelTickLength = 20; // L0
inline constexpr int kTickLength[6] = {kLabelTickLength, 8, 6, 5, 4, 3};

// What the view hands the rulers; the resolution word holds pixels per inch, X in the low and
// Y in the high 16 bits.
struct RulerMetrics {
    int width = 0;
    int height = 0;
    uint32_t resolution = 0;
    int units = kRulerCentimetres;
    double scale = 1.0; // canvas pixels per screen pixel
    int originX = 0;
    int originY = 0;

    // Refuses (false, nothing changed) a zero size, a resolution word with a zero half, and a
    // scale that is not a positive finite number.
    bool Set(int w, int h, uint32_t res, int unitCode, double s, int ox, int oy);
    // Ignores a scale that is not a positive finite number.
    void SetScale(double s);
    bool Empty() const { return width <= 0 || height <= 0; }
};

// One ruler's inputs.
struct RulerAxis {
    int units = kRulerCentimetres;
    double ppi = 96;    // pixels per inch of the canvas along this ruler
    double scale = 1.0; // canvas pixels per screen pixel
    int origin = 0;     // scroll position; negative when the canvas is centred in the view
    int start = 0;      // where the canvas begins on the strip when not scrolled
    int canvas = 0;     // canvas extent in canvas pixels
    int visible = 0;    // strip pixels available after start
    bool chart = false; // stitches (else picture pixels) for kRulerStitches
    int cell = 1;       // cell extent along this ruler, chart only; below 1 counts as 1
};

struct RulerTick {
    int pos;
    int length;
    bool operator==(const RulerTick &) const = default;
};

struct RulerLabel {
    int pos; // the label's tick
    QString text;
    bool operator==(const RulerLabel &) const = default;
};

struct RulerLayout {
    int first = 0; // the span of the canvas on the strip, [first, last]
    int last = 0;
    std::vector<RulerTick> ticks; // label ticks (length L0) and subdivision ticks
    std::vector<RulerLabel> labels;
};

RulerLayout LayoutRuler(const RulerAxis &axis);

// 1, 2, 5 or 10 times the largest power of ten not above a, by a's leading digit.
int RoundToNiceStep(int a);

} // namespace lacewyn
