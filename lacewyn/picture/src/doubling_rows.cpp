#include <lacewyn/picture/doubling_rows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lacewyn {

namespace {

// Piecewise linear in log2 of the difference through the given anchors.
double LogInterpolate(double magnitude, const std::pair<double, double> *anchors, size_t count) {
    const double x = std::log2(magnitude);
    for (size_t i = 1; i < count; ++i) {
        const double x0 = std::log2(anchors[i - 1].first), x1 = std::log2(anchors[i].first);
        if (x <= x1 || i + 1 == count)
            return anchors[i - 1].second + (x - x0) * (anchors[i].second - anchors[i - 1].second) / (x1 - x0);
    }
    return anchors[count - 1].second;
}

// The nearest code of the given parity, at least `floor`.
int CodeOfParity(double value, int parity, int floor) {
    int code = static_cast<int>(std::lround(value));
    if ((code & 1) != parity)
        code += value >= code ? 1 : -1;
    return std::max(code, floor);
}

void FillDifferenceCodes(std::array<uint8_t, 511> &c) {
    static const std::pair<double, double> rises[] = {{1, 60},  {2, 80},   {4, 104},
                                                      {8, 128}, {16, 154}, {249, 254}};
    static const std::pair<double, double> falls[] = {{1, 39}, {2, 71}, {8, 125}, {255, 253}};
    c[255] = 0;
    int last = 0;
    for (int d = 1; d <= 255; ++d) {
        // Differences 249 and above share the top code.
        const int code = d >= 249 ? 254 : std::min(252, CodeOfParity(LogInterpolate(d, rises, 6), 0, last));
        c[static_cast<size_t>(255 + d)] = static_cast<uint8_t>(last = code);
    }
    last = 0;
    for (int d = 1; d <= 255; ++d) {
        const int code = std::min(253, CodeOfParity(LogInterpolate(d, falls, 4), 1, last));
        c[static_cast<size_t>(255 - d)] = static_cast<uint8_t>(last = code);
    }
}

// B: -120 at every odd index and from -1 up; even indices rise by 0 or 2 from -118 at -254 to
// 72 at -10, then fall to 64, 52, 28 and -60.
void FillSharedTable(std::array<int8_t, 509> &b) {
    b.fill(-120);
    constexpr int steps = (254 - 10) / 2, rise = (72 + 118) / 2;
    for (int k = 0; k <= steps; ++k)
        b[static_cast<size_t>(-254 + 2 * k + 254)] =
            static_cast<int8_t>(-118 + 2 * static_cast<int>(std::lround(double(rise) * k / steps)));
    const int tail[][2] = {{-8, 64}, {-6, 52}, {-4, 28}, {-2, -60}};
    for (const auto &[index, value] : tail)
        b[static_cast<size_t>(index + 254)] = static_cast<int8_t>(value);
}

// A rising table: B, lifted at even indices -78..-10 to a plateau `top` over [plateauFrom,
// plateauTo], linear on either side from B's values at -80 and -8.
void FillRisingTable(std::array<int8_t, 509> &rising, const std::array<int8_t, 509> &b, int top,
                     int plateauFrom, int plateauTo) {
    rising = b;
    const auto at = [&b](int index) { return double(b[static_cast<size_t>(index + 254)]); };
    for (int i = -78; i <= -10; i += 2) {
        double value = top;
        if (i < plateauFrom)
            value = at(-80) + (top - at(-80)) * (i + 80) / (plateauFrom + 80);
        else if (i > plateauTo)
            value = top + (at(-8) - top) * (i - plateauTo) / (-8 - plateauTo);
        rising[static_cast<size_t>(i + 254)] = static_cast<int8_t>(std::max(value, at(i)));
    }
}

// D: 0 below state 135; then -k at odd and +k at even states, k from 1 to 195.
void FillOffsets(std::array<int16_t, 475> &d) {
    d.fill(0);
    for (int state = 135; state <= 354; ++state) {
        const int pair = (state - 135) / 2;
        const int k = 1 + static_cast<int>(std::lround(194.0 * pair / 109));
        d[static_cast<size_t>(state + 120)] = static_cast<int16_t>(state % 2 ? -k : k);
    }
}

uint8_t SaturatedSample(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

const DoublingTables &DoublingTables::Get() {
    static const DoublingTables tables = [] {
        DoublingTables t{};
        FillDifferenceCodes(t.c);
        FillSharedTable(t.b);
        FillRisingTable(t.risingV, t.b, 84, -36, -16);
        FillRisingTable(t.risingH, t.b, 100, -48, -44);
        FillOffsets(t.d);
        return t;
    }();
    return tables;
}

namespace {

// The rule with the tables in hand: the doublers' loops look them up once a row, not per sample.
inline DoubledPair DoubleSampleWith(const DoublingTables &tables, int prev, int cur, int next, int16_t &state,
                                    const std::array<int8_t, 509> &rising) {
    const int d = tables.C(next - prev), e = tables.C(cur - prev);
    const int index = e - d + 254;
    const int t = (state < d ? rising : tables.b)[static_cast<size_t>(index)];
    state = static_cast<int16_t>(d + t);
    const int s = tables.D(state);
    // Overshoots saturate instead of wrapping to the other end of the range.
    return {SaturatedSample(cur - (s >> 1)), SaturatedSample(cur + ((s + 1) >> 1))};
}

} // namespace

DoubledPair DoubleSample(int prev, int cur, int next, int16_t &state, const std::array<int8_t, 509> &rising) {
    return DoubleSampleWith(DoublingTables::Get(), prev, cur, next, state, rising);
}

WAImage::WAImage(const KvWA2000::ReadWA &wa)
    : m_wa(&wa), m_access(wa.GetReadAccess()), m_rowsLeft(wa.GetH()),
      m_bytes(wa.GetType() == 64   ? 3
              : wa.GetType() == 32 ? 1
                                   : wa.GetBPP() / 8),
      m_wide(wa.GetType() == 32 || wa.GetType() == 64) {}

bool WAImage::NextRow(uint8_t *row) {
    if (m_rowsLeft <= 0)
        return false;
    const uint8_t *from = m_access->GetReadRow(m_wa->GetH() - m_rowsLeft);
    if (!from)
        return false;
    --m_rowsLeft;
    const size_t samples = static_cast<size_t>(m_wa->GetW()) * m_bytes;
    if (!m_wide) {
        std::memcpy(row, from, samples);
        return true;
    }
    for (size_t i = 0; i < samples; ++i)
        row[i] = from[2 * i + 1];
    return true;
}

VZoom::VZoom(std::unique_ptr<OurImage> source)
    : m_source(std::move(source)), m_width(m_source->Width()), m_height(2 * m_source->Height()),
      m_sourceHeight(m_source->Height()), m_rowsLeft(m_height), m_bytes(m_source->BytesPerPixel()) {
    const size_t samples = static_cast<size_t>(m_width) * m_bytes;
    m_current.resize(samples);
    m_next.resize(samples);
    m_second.resize(samples);
    m_previous.resize(samples);
    m_states.assign(samples, 0);
}

bool VZoom::NextRow(uint8_t *row) {
    if (m_rowsLeft <= 0)
        return false;
    const size_t samples = m_current.size();
    if (m_calls++ % 2) {
        std::memcpy(row, m_second.data(), samples);
        --m_rowsLeft;
        return true;
    }
    if (m_calls == 1) {
        // The first row is its own previous output; the row after it is read ahead.
        if (!m_source->NextRow(m_current.data()))
            return false;
        m_previous = m_current;
        if (m_sourceHeight > 1 && !m_source->NextRow(m_next.data()))
            return false;
        if (m_sourceHeight == 1)
            m_next = m_current;
    } else {
        m_previous.swap(m_second);
        m_current.swap(m_next);
        // Once the source is exhausted its last row repeats.
        if (m_source->RowsLeft() > 0) {
            if (!m_source->NextRow(m_next.data()))
                return false;
        } else {
            m_next = m_current;
        }
    }
    const DoublingTables &tables = DoublingTables::Get();
    for (size_t i = 0; i < samples; ++i) {
        const DoubledPair pair =
            DoubleSampleWith(tables, m_previous[i], m_current[i], m_next[i], m_states[i], tables.risingV);
        row[i] = pair.first;
        m_second[i] = pair.second;
    }
    --m_rowsLeft;
    return true;
}

HZoom::HZoom(std::unique_ptr<OurImage> source)
    : m_source(std::move(source)), m_sourceHeight(m_source->Height()), m_sourceWidth(m_source->Width()),
      m_bytes(m_source->BytesPerPixel()) {
    // One pixel more: the last one repeats as its own next.
    m_input.resize(static_cast<size_t>(m_sourceWidth + 1) * m_bytes);
}

namespace {

// One row doubled across, its channels side by side: each channel's samples form one chain of
// dependent lookups, so running the chains together lets them overlap. `in` holds one pixel more
// than `width`.
template <int Bytes>
void DoubleRowAcross(const DoublingTables &tables, const uint8_t *in, int width, uint8_t *out) {
    int16_t state[Bytes] = {};
    int prev[Bytes];
    for (int c = 0; c < Bytes; ++c)
        prev[c] = in[c];
    for (int k = 0; k < width; ++k, in += Bytes, out += 2 * Bytes)
        for (int c = 0; c < Bytes; ++c) {
            const DoubledPair pair =
                DoubleSampleWith(tables, prev[c], in[c], in[c + Bytes], state[c], tables.risingH);
            out[c] = pair.first;
            out[c + Bytes] = pair.second;
            prev[c] = pair.second;
        }
}

} // namespace

bool HZoom::NextRow(uint8_t *row) {
    if (!m_source->NextRow(m_input.data()))
        return false;
    const int bytes = m_bytes;
    std::memcpy(m_input.data() + static_cast<size_t>(m_sourceWidth) * bytes,
                m_input.data() + static_cast<size_t>(m_sourceWidth - 1) * bytes, static_cast<size_t>(bytes));
    const DoublingTables &tables = DoublingTables::Get();
    if (bytes == 3)
        DoubleRowAcross<3>(tables, m_input.data(), m_sourceWidth, row);
    else
        DoubleRowAcross<1>(tables, m_input.data(), m_sourceWidth, row);
    return true;
}

} // namespace lacewyn
