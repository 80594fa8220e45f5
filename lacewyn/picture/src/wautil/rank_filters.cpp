/*
 * Applies median, maximum, minimum, dilate and erode filters in place to pictures of type 8.
 * RankRows keeps padded copies of the source rows around the current one, so writing a result row
 * does not disturb the input of later rows. RunRankFilter needs Allocate and Start first, then for
 * each row in ascending order Advance, the kernels on a Window, and Store. Samples outside the
 * picture count as 0.
 */
#include <lacewyn/picture/rank_filters.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace lacewyn {

namespace {

// Rows of the window, each padded by `pad` zero bytes on both sides; pointers at image column 0.
struct RankWindow {
    std::vector<const uint8_t *> rows; // 2k + 1 rows, top first
    int k;
};

// Slides a histogram along the row instead of sorting each window. With k = 1 there are 9 samples
// and half is 4, so the median is the first value with more than 4 samples at or below it, the
// fifth smallest.
void MedianRow(const RankWindow &w, int x0, int x1, uint8_t *out) {
    const int n = 2 * w.k + 1;
    const int half = n * n / 2;
    std::array<int, 256> histogram{};
    for (const uint8_t *row : w.rows)
        for (int dx = -w.k; dx <= w.k; ++dx)
            ++histogram[row[x0 + dx]];
    int median = 0, below = 0;
    for (;;) {
        if (below + histogram[median] > half)
            break;
        below += histogram[median++];
    }
    for (int x = x0;;) {
        out[x] = static_cast<uint8_t>(median);
        // Leaving before the slide keeps the last step from reading a column beyond the final
        // pixel's window.
        if (++x >= x1)
            break;
        // One column out, one column in; `below` counts the values under the median.
        for (const uint8_t *row : w.rows) {
            const uint8_t gone = row[x - w.k - 1], come = row[x + w.k];
            --histogram[gone];
            // `below` is updated against the old median; the two loops after this then move the
            // median until below <= half < below + histogram[median] holds again.
            below -= gone < median;
            ++histogram[come];
            below += come < median;
        }
        while (below > half)
            below -= histogram[--median];
        while (below + histogram[median] <= half)
            below += histogram[median++];
    }
}

template <bool Largest>
void ExtremeRow(const RankWindow &w, int x0, int x1, uint8_t *out, std::vector<uint8_t> &columns) {
    // Per-column extremes over the window's rows, then over each run of 2k + 1 columns.
    const int first = x0 - w.k, last = x1 + w.k;
    // Entry 0 stands for image column x0 - k. The start values 0 and 255 are neutral, so the first
    // row replaces them.
    columns.assign(static_cast<size_t>(last - first), Largest ? 0 : 255);
    for (const uint8_t *row : w.rows)
        for (int x = first; x < last; ++x) {
            uint8_t &c = columns[static_cast<size_t>(x - first)];
            c = Largest ? std::max(c, row[x]) : std::min(c, row[x]);
        }
    for (int x = x0; x < x1; ++x) {
        // Entry x - x0 is image column x - k, so this run of 2k + 1 entries is centred on x.
        const auto from = columns.begin() + (x - x0), to = from + 2 * w.k + 1;
        out[x] = Largest ? *std::max_element(from, to) : *std::min_element(from, to);
    }
}

void RunRankKernel(RankKernel kernel, const RankWindow &w, int x0, int x1, uint8_t *out,
                   std::vector<uint8_t> &scratch) {
    switch (kernel) {
    case RankKernel::Median:
        MedianRow(w, x0, x1, out);
        break;
    case RankKernel::Maximum:
        ExtremeRow<true>(w, x0, x1, out, scratch);
        break;
    case RankKernel::Minimum:
        ExtremeRow<false>(w, x0, x1, out, scratch);
        break;
    // After the threshold a pixel is 255 when at least one sample in its window is not 0.
    case RankKernel::Dilate:
        ExtremeRow<true>(w, x0, x1, out, scratch);
        for (int x = x0; x < x1; ++x)
            out[x] = out[x] ? 255 : 0;
        break;
    // Here a pixel is 255 only when no sample in its window is 0, so the zero padding erodes along
    // the picture's edges.
    case RankKernel::Erode:
        ExtremeRow<false>(w, x0, x1, out, scratch);
        for (int x = x0; x < x1; ++x)
            out[x] = out[x] ? 255 : 0;
        break;
    }
}

// The shared row loop: a ring of 2 radius + 1 padded source rows and one output row.
class RankRows {
public:
    RankRows(KvWA2000::ReadWriteWA &picture, int radius) : m_picture(picture), m_radius(radius) {}

    // Reserves the ring and one output row, refusing sizes whose row length leaves the int range
    // or whose total overflows. Width 100 and radius 2 give n = 5, a stride of 105 and six rows,
    // 630 bytes.
    bool Allocate() {
        const size_t n = 2 * static_cast<size_t>(m_radius) + 1;
        const size_t width = static_cast<size_t>(m_picture.GetW());
        if (width > std::numeric_limits<int>::max() - n)
            return false;
        m_stride = width + n;
        if (n + 1 > std::numeric_limits<size_t>::max() / m_stride)
            return false;
        try {
            // The zeros serve as side padding: Fetch writes only the picture's width, so they last
            // for the whole run.
            m_buffer.assign((n + 1) * m_stride, 0);
        } catch (const std::bad_alloc &) {
            return false;
        }
        m_slots.resize(n);
        // Pointing past the left padding lets kernels index from -radius to width + radius - 1.
        for (size_t i = 0; i < n; ++i)
            m_slots[i] = m_buffer.data() + i * m_stride + m_radius;
        return true;
    }

    // Fills the window for row 0: rows -radius .. radius - 1, then the loop adds one at a time.
    void Start() {
        // Source row r lives in slot (r + radius) mod n; Advance and Window rely on the same
        // mapping.
        for (int i = 0; i < 2 * m_radius; ++i)
            Fetch(i, i - m_radius);
    }

    // Brings in source row y + radius for row y; false when the picture refuses a row.
    bool Advance(int y) {
        const int n = 2 * m_radius + 1;
        // The new row replaces the oldest. With radius 2, y = 0 loads row 2 into slot 4, and y = 1
        // loads row 3 into slot 0, where row -2 was.
        return Fetch((y + 2 * m_radius) % n, y + m_radius);
    }

    // The window of 2k + 1 rows centred on row y.
    RankWindow Window(int y, int k) const {
        const int n = 2 * m_radius + 1;
        RankWindow w{{}, k};
        // k must not exceed the radius, or the slots would wrap round and repeat rows.
        for (int j = -k; j <= k; ++j)
            w.rows.push_back(m_slots[static_cast<size_t>(((y + j + m_radius) % n + n) % n)]);
        return w;
    }

    // The output row lies just behind the ring's last slot, apart from the rows the kernels read.
    uint8_t *Output() { return m_buffer.data() + (m_slots.size()) * m_stride + m_radius; }

    // Overwriting row y is harmless to later rows: the ring already holds its copy, and the rows
    // still to be fetched lie below it.
    bool Store(int y) {
        uint8_t *row = m_access->GetWriteRow(y);
        if (!row)
            return false;
        std::copy_n(Output(), m_picture.GetW(), row);
        return true;
    }

private:
    bool Fetch(int slot, int y) {
        uint8_t *to = m_slots[static_cast<size_t>(slot)];
        if (y < 0 || y >= m_picture.GetH()) {
            // Slots are reused, so a row outside the picture has to be cleared to remove the old
            // contents.
            std::fill_n(to, m_picture.GetW(), 0);
            return true;
        }
        const uint8_t *from = m_access->GetReadRow(y);
        if (!from)
            return false;
        std::copy_n(from, m_picture.GetW(), to);
        return true;
    }

    KvWA2000::ReadWriteWA &m_picture;
    // Initialised from m_picture, which therefore has to stay declared before it.
    KvWA2000::Ptr<KvWA2000::ReadWA::Access> m_access = m_picture.GetAccess();
    int m_radius;
    size_t m_stride = 0;
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t *> m_slots;
};

// Raises the counter; asks the callback on every `every`-th row.
bool RankProgress(int y, int every, const ResampleProgress &progress, int *range, int *counter) {
    if (counter)
        ++*counter;
    // The callback is asked at row 0 and then at each multiple of `every`; a return of 0 stops the
    // filter. Without a counter it is given y + 1.
    return y % every != 0 || progress(counter ? *counter : y + 1, range ? *range : 0) != 0;
}

// Returns 1 when all rows are done, and 0 for unusable arguments, a refused row or a cancelled
// run. Rows stored before a stop keep their filtered values.
int RunRankFilter(KvWA2000::ReadWriteWA *picture, int innerRadius, RankKernel kernel, int radius,
                  const RankKernel *kernel2, int every, const ResampleProgress &progress, int *range,
                  int *counter) {
    if (!picture || picture->GetType() != 8 || radius <= 0 || innerRadius < 0 || !progress)
        return 0;
    RankRows rows(*picture, radius);
    if (!rows.Allocate())
        return 0;
    rows.Start();
    std::vector<uint8_t> scratch;
    const int width = picture->GetW(), height = picture->GetH();
    for (int y = 0; y < height; ++y) {
        if (!rows.Advance(y))
            return 0;
        RunRankKernel(kernel, rows.Window(y, innerRadius), 0, width, rows.Output(), scratch);
        // The second kernel reads the source rows, not the first kernel's result, and overwrites
        // all but a border innerRadius wide. With innerRadius 2 and width 100 it covers columns 2
        // to 97, leaving the first kernel's output around them.
        if (kernel2 && y >= innerRadius && y < height - innerRadius && width > 2 * innerRadius)
            RunRankKernel(*kernel2, rows.Window(y, radius), innerRadius, width - innerRadius, rows.Output(),
                          scratch);
        if (!rows.Store(y) || !RankProgress(y, every, progress, range, counter))
            return 0;
    }
    return 1;
}

} // namespace

int RankFilterWA(KvWA2000::ReadWriteWA *picture, int radius, RankKernel kernel,
                 const ResampleProgress &progress, int *range, int *counter) {
    return RunRankFilter(picture, radius, kernel, radius, nullptr, 4, progress, range, counter);
}

int RankFilter2WA(KvWA2000::ReadWriteWA *picture, int innerRadius, RankKernel kernel, int radius,
                  RankKernel kernel2, const ResampleProgress &progress, int *range, int *counter) {
    // The ring is sized for `radius`, so the inner window has to fit inside it.
    if (innerRadius > radius)
        return 0;
    return RunRankFilter(picture, innerRadius, kernel, radius, &kernel2, 16, progress, range, counter);
}

} // namespace lacewyn
