/*
 * Finds the edge pixel closest to the middle of a square grey window in three steps that pass
 * their results on in the window's own values. SmoothWindow blurs the values in place, DetectEdges
 * reads them and overwrites them with edge strengths, and NearestEdge searches those strengths
 * outwards from the centre. The steps must run in that order, since each takes the output of the
 * one before.
 */
#include "smart_edges.h"

#include <algorithm>
#include <cmath>

namespace kvapi::selection {
namespace {

constexpr int kEdgeMark = 128;
// Hysteresis thresholds are in these scaled units: a low of 800 and a high of 1000 mean gradient
// magnitudes of 40 and 50. A clean step of 10 grey levels has magnitude 4 * 10 = 40, so it can
// extend an edge but not start one.
constexpr double kStrengthScale = 20.0;

struct YvvFilter {
    double b0, b1, b2, b3, gain;
};

// Smoothing 6 gives sigma 6 * 6.5 / 20 + 0.5 = 2.45, still on the square-root branch; the root's
// argument stays positive there because sigma is at most 2.5. The gain makes the weights of a pass
// sum to 1, so a line of constant grey keeps its value.
YvvFilter FilterFor(double smoothing) {
    const double t = std::clamp(smoothing, 0.0, 20.0);
    const double sigma = t * 6.5 / 20 + 0.5;
    const double q =
        sigma > 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    YvvFilter f{};
    f.b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    f.b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
    f.b2 = -(1.4281 * q2 + 1.26661 * q3);
    f.b3 = 0.422205 * q3;
    f.gain = 1 - (f.b1 + f.b2 + f.b3) / f.b0;
    return f;
}

// One line through the causal and anti-causal passes; buffer holds n + 6 samples.
void FilterLine(const YvvFilter &f, std::vector<double> &buffer, int n) {
    for (int k = 3; k < n + 3; ++k)
        buffer[size_t(k)] =
            f.gain * buffer[size_t(k)] +
            (f.b1 * buffer[size_t(k - 1)] + f.b2 * buffer[size_t(k - 2)] + f.b3 * buffer[size_t(k - 3)]) /
                f.b0;
    // Runs on the output of the first pass, in place, and reads the padding at the right end,
    // which the first pass leaves untouched. Filtering back cancels the shift that a single pass
    // gives.
    for (int k = n + 2; k >= 3; --k)
        buffer[size_t(k)] =
            f.gain * buffer[size_t(k)] +
            (f.b1 * buffer[size_t(k + 1)] + f.b2 * buffer[size_t(k + 2)] + f.b3 * buffer[size_t(k + 3)]) /
                f.b0;
}

template <typename Get, typename Put>
void SmoothLine(const YvvFilter &f, std::vector<double> &buffer, int n, Get get, Put put) {
    // Three copies of each end sample stand in for the neighbours that the recursion needs beyond
    // the line, so the ends do not fade towards zero.
    for (int k = 0; k < 3; ++k) {
        buffer[size_t(k)] = get(0);
        buffer[size_t(n + 3 + k)] = get(n - 1);
    }
    for (int k = 0; k < n; ++k)
        buffer[size_t(k + 3)] = get(k);
    FilterLine(f, buffer, n);
    for (int k = 0; k < n; ++k)
        put(k, static_cast<int>(buffer[size_t(k + 3)] + 0.5));
}

// Keeps a pixel only if its magnitude m is a maximum along its gradient (e across, f down). The
// magnitudes on both sides are interpolated between two neighbours, with both sides of the
// comparison multiplied by the larger component to avoid a division: for e = 4, f = 3, m = 5 the
// test is 20 >= 3 * southEast + east. One side allows equality and the other does not, so of two
// equal neighbours along the gradient one survives; a zero gradient fails.
bool Kept(double m, double e, double f, double north, double south, double west, double east,
          double northEast, double northWest, double southEast, double southWest) {
    const double r = std::fabs(m * e), q = std::fabs(m * f);
    if (e * f > 0) {
        if (std::fabs(f) <= std::fabs(e))
            return r >= std::fabs(southEast * f + (e - f) * east) &&
                   r > std::fabs(northWest * f + (e - f) * west);
        return q >= std::fabs(southEast * e + (f - e) * south) &&
               q > std::fabs(northWest * e + (f - e) * north);
    }
    const double t = e + f;
    if (std::fabs(f) <= std::fabs(e))
        return std::fabs(northEast * f - t * east) <= r && r > std::fabs(southWest * f - t * west);
    return std::fabs(northEast * e - t * north) <= q && q > std::fabs(southWest * e - t * south);
}

} // namespace

void SmoothWindow(EdgeWindow &window, double smoothing) {
    const int n = window.side;
    if (n <= 0)
        return;
    const YvvFilter f = FilterFor(smoothing);
    std::vector<double> buffer(size_t(n) + 8);
    for (int row = 0; row < n; ++row)
        SmoothLine(
            f, buffer, n, [&](int k) { return double(window.At(row, k)); },
            [&](int k, int v) { window.At(row, k) = v; });
    for (int column = 0; column < n; ++column)
        SmoothLine(
            f, buffer, n, [&](int k) { return double(window.At(k, column)); },
            [&](int k, int v) { window.At(k, column) = v; });
}

void DetectEdges(EdgeWindow &window, double low, double high) {
    const int n = window.side;
    const size_t count = size_t(n) * size_t(n);
    std::vector<double> gx(count), gy(count), magnitude(count), strength(count);
    const auto at = [n](int row, int column) { return size_t(row) * size_t(n) + size_t(column); };
    const auto p = [&](int row, int column) { return double(window.At(row, column)); };
    // The outermost pixels lack a full 3 x 3 neighbourhood, so their gradient and strength stay 0.
    for (int i = 1; i < n - 1; ++i)
        for (int j = 1; j < n - 1; ++j) {
            gx[at(i, j)] = (p(i - 1, j + 1) + 2 * p(i, j + 1) + p(i + 1, j + 1)) -
                           (p(i - 1, j - 1) + 2 * p(i, j - 1) + p(i + 1, j - 1));
            gy[at(i, j)] = (p(i + 1, j - 1) + 2 * p(i + 1, j) + p(i + 1, j + 1)) -
                           (p(i - 1, j - 1) + 2 * p(i - 1, j) + p(i - 1, j + 1));
            magnitude[at(i, j)] = std::hypot(gx[at(i, j)], gy[at(i, j)]);
        }
    // Needs a pass of its own, as the comparison reads magnitudes to the south and east that the
    // first pass would not have computed yet.
    for (int i = 1; i < n - 1; ++i)
        for (int j = 1; j < n - 1; ++j) {
            const size_t c = at(i, j);
            const auto m = [&](int row, int column) { return magnitude[at(row, column)]; };
            if (Kept(magnitude[c], gx[c], gy[c], m(i - 1, j), m(i + 1, j), m(i, j - 1), m(i, j + 1),
                     m(i - 1, j + 1), m(i - 1, j - 1), m(i + 1, j + 1), m(i + 1, j - 1)))
                strength[c] = magnitude[c] * kStrengthScale;
        }
    std::fill(window.values.begin(), window.values.end(), 0);
    const auto mark = [&](size_t index) {
        // Only the stored value is clamped; the thresholds are compared with the full strength,
        // which can be far above 255.
        window.values[index] = static_cast<int>(std::clamp(strength[index], 0.0, 255.0));
    };
    std::vector<size_t> stack;
    std::vector<bool> marked(count);
    for (size_t seed = 0; seed < count; ++seed) {
        if (marked[seed] || strength[seed] < high)
            continue;
        marked[seed] = true;
        mark(seed);
        stack.push_back(seed);
        while (!stack.empty()) {
            const size_t index = stack.back();
            stack.pop_back();
            const int row = int(index / size_t(n)), column = int(index % size_t(n));
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = column + dc;
                    if ((dr == 0 && dc == 0) || r < 0 || c < 0 || r >= n || c >= n)
                        continue;
                    const size_t next = at(r, c);
                    if (marked[next] || strength[next] < low)
                        continue;
                    // Marking before pushing puts a pixel on the stack at most once, which bounds
                    // the work and ends the loop.
                    marked[next] = true;
                    mark(next);
                    stack.push_back(next);
                }
        }
    }
}

std::optional<RingHit> NearestEdge(const EdgeWindow &window, int count) {
    const int centre = window.side / 2;
    const auto hit = [&](int row, int column) {
        return row >= 0 && column >= 0 && row < window.side && column < window.side &&
               window.At(row, column) >= kEdgeMark;
    };
    // Rings are squares, so distance is the larger of the row and column offsets, and the centre
    // itself is not tested. With side 11 and count 5 the rings cover indices 1 to 9, leaving out
    // the border.
    for (int k = 1; k < count; ++k) {
        const int top = centre - k, bottom = centre + k, left = centre - k, right = centre + k;
        // Each side stops short of its last corner, where the next side begins, so no corner is
        // tested twice.
        for (int column = left; column < right; ++column)
            if (hit(top, column))
                return RingHit{top, column};
        for (int row = top; row < bottom; ++row)
            if (hit(row, right))
                return RingHit{row, right};
        for (int column = right; column > left; --column)
            if (hit(bottom, column))
                return RingHit{bottom, column};
        for (int row = bottom; row > top; --row)
            if (hit(row, left))
                return RingHit{row, left};
    }
    return std::nullopt;
}

} // namespace kvapi::selection
