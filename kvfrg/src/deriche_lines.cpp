/*
 * Computes the filter coefficients and runs the recursive filter over several interleaved lines at
 * once. Each output sample is the sum of a causal part, which runs forward and includes the sample
 * itself, and an anticausal part, which runs backward and starts at the next sample. Both are kept
 * as doubles in the caller's scratch arrays. The bytes are overwritten only when both parts are
 * complete, since each pass reads the original input.
 */
#include "deriche_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kvfrg {

DericheCoefficients MakeDericheCoefficients(int edgeWidth) {
    // The added 1 keeps sigma above zero for a width of 0, and the sign of the width is ignored:
    // 100 and -100 both give s = 11 and a sigma of about 3.3.
    const double s = std::fabs(float(edgeWidth) / 10.0f) + 1.0;
    const double sigma = s / std::sqrt(-2.0 * std::log(1.0 / 255.0));
    const double k = std::sqrt(2.0 * M_PI) * sigma;
    const double a0 = 1.6803 / k, a1 = 3.735 / k, c0 = -0.6803 / k, c1 = -0.2598 / k;
    const double b0 = 1.783 / sigma, b1 = 1.723 / sigma, w0 = 0.6318 / sigma, w1 = 1.997 / sigma;
    DericheCoefficients c{};
    c.p[0] = a0 + c0;
    c.p[1] = std::exp(-b1) * (c1 * std::sin(w1) - (c0 + 2 * a0) * std::cos(w1)) +
             std::exp(-b0) * (a1 * std::sin(w0) - (2 * c0 + a0) * std::cos(w0));
    c.p[2] = 2 * std::exp(-(b0 + b1)) *
                 ((a0 + c0) * std::cos(w1) * std::cos(w0) - std::cos(w1) * a1 * std::sin(w0) -
                  std::cos(w0) * c1 * std::sin(w1)) +
             c0 * std::exp(-2 * b0) + a0 * std::exp(-2 * b1);
    c.p[3] = std::exp(-(b1 + 2 * b0)) * (c1 * std::sin(w1) - c0 * std::cos(w1)) +
             std::exp(-(b0 + 2 * b1)) * (a1 * std::sin(w0) - a0 * std::cos(w0));
    c.p[4] = 0;
    c.d[0] = 0;
    c.d[1] = -2 * std::exp(-b1) * std::cos(w1) - 2 * std::exp(-b0) * std::cos(w0);
    c.d[2] = 4 * std::cos(w1) * std::cos(w0) * std::exp(-(b0 + b1)) + std::exp(-2 * b1) + std::exp(-2 * b0);
    c.d[3] = -2 * std::cos(w0) * std::exp(-(b0 + 2 * b1)) - 2 * std::cos(w1) * std::exp(-(b1 + 2 * b0));
    c.d[4] = std::exp(-(2 * b0 + 2 * b1));
    c.q[0] = 0;
    double sp = c.p[0], sq = 0, sd = 0;
    for (int i = 1; i < 5; ++i) {
        // Subtracting d[i] * p[0] takes the centre sample out of the backward half, so it is
        // counted once, by p[0] in the causal part.
        c.q[i] = c.p[i] - c.d[i] * c.p[0];
        sp += c.p[i];
        sq += c.q[i];
        sd += c.d[i];
    }
    for (int i = 0; i < 5; ++i) {
        // sp / (1 + sd) is the value the causal recurrence settles at for a constant input of 1;
        // sq / (1 + sd) is the same for the anticausal one.
        c.e[i] = (1 - sp / (1 + sd)) * c.d[i];
        c.f[i] = (1 - sq / (1 + sd)) * c.d[i];
    }
    return c;
}

namespace {

// lrintf without the library call: the same conversion under the current rounding mode.
long RoundToLong(float v) {
#if defined(__x86_64__)
    return long(_mm_cvtss_si64(_mm_set_ss(v)));
#else
    return std::lrintf(v);
#endif
}

uint8_t ToByte(double v) {
    // Without the clamp a value just outside the range would wrap in the cast: -1 would become
    // 255.
    return uint8_t(std::clamp(RoundToLong(float(v)), 0L, 255L));
}

// out[i] = ToByte(a[i] + b[i]) for n values. Four at a time the conversions are the same, and
// the packing saturates just as the clamp does: sums of filtered bytes stay far inside 32 bits.
void ToBytes(const double *a, const double *b, uint8_t *out, int n) {
    int i = 0;
#if defined(__x86_64__)
    // The sums are narrowed to float before rounding, as in ToByte, so a value gives the same byte
    // in either loop.
    for (; i + 4 <= n; i += 4) {
        const __m128 low = _mm_cvtpd_ps(_mm_add_pd(_mm_loadu_pd(a + i), _mm_loadu_pd(b + i)));
        const __m128 high = _mm_cvtpd_ps(_mm_add_pd(_mm_loadu_pd(a + i + 2), _mm_loadu_pd(b + i + 2)));
        const __m128i words = _mm_packs_epi32(_mm_cvtps_epi32(_mm_movelh_ps(low, high)), _mm_setzero_si128());
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + i, &bytes, 4);
    }
#endif
    for (; i < n; ++i)
        out[i] = ToByte(a[i] + b[i]);
}

} // namespace

void FilterLines(uint8_t *data, std::ptrdiff_t step, int n, int lanes, const DericheCoefficients &c,
                 DericheScratch &scratch) {
    std::vector<double> &causal = scratch.causal, &anti = scratch.anti;
    causal.resize(std::size_t(n) * lanes);
    anti.resize(std::size_t(n) * lanes);
    auto x = [&](int k, int l) { return double(data[k * step + l]); };
    // Before the first nonzero sample of every lane the causal part is exactly zero, and so is
    // the anticausal part after the last one; only the span between needs the recurrences.
    auto zero = [&](int k) {
        bool all = true;
        for (int l = 0; l < lanes; ++l)
            all &= data[k * step + l] == 0;
        return all;
    };
    int first = 0, last = n - 1;
    while (first < n && zero(first))
        ++first;
    if (first == n)
        return;
    while (zero(last))
        --last;
    // The scratch arrays can hold values from an earlier call, and the recurrences read up to four
    // samples back, so the skipped stretches must be zeroed.
    std::fill_n(causal.begin(), std::size_t(first) * lanes, 0.0);
    std::fill(anti.begin() + std::ptrdiff_t(last + 1) * lanes, anti.end(), 0.0);
    // The first and last four samples see the line's end; their sums follow the equations
    // term by term, the rest run the four-tap recurrence straight.
    const int head = std::min(n, 4);
    for (int k = first; k < head; ++k)
        for (int l = 0; l < lanes; ++l) {
            double y = 0;
            // At k = 1 the terms j = 0 and 1 use real samples, and e[2] to e[4] weight the first
            // sample in place of the missing ones. The j = 0 term reads an entry not yet computed,
            // which d[0] = 0 cancels.
            for (int j = 0; j <= k; ++j)
                y += c.p[j] * x(k - j, l) - c.d[j] * causal[std::size_t(k - j) * lanes + l];
            double edge = 0;
            for (int j = k + 1; j <= 4; ++j)
                edge += c.e[j];
            causal[std::size_t(k) * lanes + l] = y + x(0, l) * edge;
        }
    for (int k = std::max(first, 4); k < n; ++k) {
        const uint8_t *x0 = data + k * step;
        double *y = causal.data() + std::size_t(k) * lanes;
        for (int l = 0; l < lanes; ++l) {
            const uint8_t *xs = x0 + l;
            const double *ys = y + l;
            y[l] = c.p[0] * xs[0] + c.p[1] * xs[-step] + c.p[2] * xs[-2 * step] + c.p[3] * xs[-3 * step] -
                   c.d[1] * ys[-lanes] - c.d[2] * ys[-2 * lanes] - c.d[3] * ys[-3 * lanes] -
                   c.d[4] * ys[-4 * lanes];
        }
    }
    for (int k = std::min(n - 1, last); k >= std::max(n - 4, 0); --k) {
        const int back = n - 1 - k;
        for (int l = 0; l < lanes; ++l) {
            double y = 0;
            for (int j = 1; j <= back; ++j)
                y += c.q[j] * x(k + j, l) - c.d[j] * anti[std::size_t(k + j) * lanes + l];
            double edge = 0;
            for (int j = back + 1; j <= 4; ++j)
                edge += c.f[j];
            anti[std::size_t(k) * lanes + l] = y + x(n - 1, l) * edge;
        }
    }
    // Starting no later than n - 5 keeps the reads at k + 4 inside the line; for n of 4 or less
    // the loop does not run.
    for (int k = std::min(n - 5, last); k >= 0; --k) {
        const uint8_t *x0 = data + k * step;
        double *y = anti.data() + std::size_t(k) * lanes;
        for (int l = 0; l < lanes; ++l) {
            const uint8_t *xs = x0 + l;
            const double *ys = y + l;
            y[l] = c.q[1] * xs[step] + c.q[2] * xs[2 * step] + c.q[3] * xs[3 * step] + c.q[4] * xs[4 * step] -
                   c.d[1] * ys[lanes] - c.d[2] * ys[2 * lanes] - c.d[3] * ys[3 * lanes] -
                   c.d[4] * ys[4 * lanes];
        }
    }
    // Samples outside the nonzero span are written too, because the causal part runs on after the
    // last nonzero sample and the anticausal part reaches ahead of the first.
    for (int k = 0; k < n; ++k)
        ToBytes(causal.data() + std::size_t(k) * lanes, anti.data() + std::size_t(k) * lanes, data + k * step,
                lanes);
}

} // namespace kvfrg
