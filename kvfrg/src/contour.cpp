#include "contour.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace kvfrg {

namespace {

constexpr uint8_t kSelected = 1, kTopWalked = 2;

// Directions in clockwise order, so that a right turn adds 1.
enum Direction { East, South, West, North };
constexpr uint8_t kCodeOf[4] = {kEast, kSouth, kWest, kNorth};

// The area's selection flags with a clear frame one pixel wide around it. A vertex is indexed as
// the pixel below and to the right of it.
struct FlagImage {
    int left, top, columns, rows;
    std::ptrdiff_t stride;
    std::vector<uint8_t> flags;
    std::size_t topEdges = 0; // selected pixels below a clear one

    std::ptrdiff_t Index(int x, int y) const { return (y - top + 1) * stride + (x - left + 1); }
    QPoint Vertex(std::ptrdiff_t i) const { return {int(i % stride) - 1 + left, int(i / stride) - 1 + top}; }
};

void FillRow(const ContourSource &s, int y, uint8_t *row) {
    const QRect &area = s.area;
    if (s.borderOff && (y == area.top() || y == area.bottom()))
        return;
    const int left = area.left(), columns = area.width();
    const uint8_t outside = s.inverted ? kSelected : 0;
    if (y < 0 || y >= s.height) {
        std::fill_n(row, columns, outside);
    } else {
        const int inFirst = std::clamp(-left, 0, columns), inLast = std::clamp(s.width - left, 0, columns);
        std::fill_n(row, inFirst, outside);
        const uint8_t *pixels = s.pixels + std::size_t(y) * s.width + (left + inFirst);
        const uint8_t flip = s.inverted ? 1 : 0;
        for (int i = inFirst; i < inLast; ++i)
            row[i] = uint8_t((pixels[i - inFirst] >> 7) ^ flip);
        std::fill(row + inLast, row + columns, outside);
    }
    if (s.borderOff) {
        row[0] = 0;
        row[columns - 1] = 0;
    }
}

FlagImage BuildFlags(const ContourSource &s) {
    FlagImage image{s.area.left(), s.area.top(), s.area.width(), s.area.height(), s.area.width() + 2, {}};
    image.flags.assign(std::size_t(image.stride) * std::size_t(image.rows + 2), 0);
    for (int y = s.area.top(); y <= s.area.bottom(); ++y)
        FillRow(s, y, image.flags.data() + image.Index(s.area.left(), y));
    const uint8_t *flags = image.flags.data();
    for (std::size_t i = std::size_t(image.stride); i < image.flags.size(); ++i)
        image.topEdges += flags[i] & ~flags[i - std::size_t(image.stride)] & kSelected;
    return image;
}

} // namespace

// Collects the codes of each chain into one buffer, run by run.
class ContourBuilder {
public:
    // Every boundary has a top edge, and its maximal runs alternate between horizontal and
    // vertical, so top edges bound the number of chains and, four times over, of codes (long
    // runs and chains cut at the code limit aside).
    ContourBuilder(Contours &out, const FlagImage &image) : out_(out), image_(image) {
        out_.codes_.reserve(4 * image.topEdges + 64);
        out_.chains_.reserve(image.topEdges / 2 + 64);
        offsets_.reserve(out_.chains_.capacity() + 1);
    }

    void BeginLoop(std::ptrdiff_t vertex) {
        BeginChain(vertex);
        pieces_ = 1;
    }
    // A run of `length` steps in direction `d` from `vertex`.
    void Run(int d, int length, std::ptrdiff_t vertex) {
        if (out_.codes_.size() - offsets_.back() >= kMaxChainCodes - 1) {
            // The boundary goes on in a new chain from where this run begins.
            EndChain(vertex, false);
            BeginChain(vertex);
            ++pieces_;
        }
        out_.codes_.push_back(uint8_t(kCodeOf[d] | (length - 1)));
    }
    void EndLoop(std::ptrdiff_t vertex) { EndChain(vertex, pieces_ == 1); }
    void Finish(const QRect &vertices) {
        out_.vertices_ = vertices;
        const std::span<const uint8_t> codes(out_.codes_);
        for (std::size_t i = 0; i < out_.chains_.size(); ++i)
            out_.chains_[i].codes = codes.subspan(offsets_[i], offsets_[i + 1] - offsets_[i]);
    }

private:
    void BeginChain(std::ptrdiff_t vertex) {
        Chain chain;
        chain.start = image_.Vertex(vertex);
        out_.chains_.push_back(chain);
        if (offsets_.empty())
            offsets_.push_back(out_.codes_.size());
    }
    void EndChain(std::ptrdiff_t vertex, bool closed) {
        Chain &chain = out_.chains_.back();
        chain.end = image_.Vertex(vertex);
        chain.closed = closed;
        offsets_.push_back(out_.codes_.size());
    }

    Contours &out_;
    const FlagImage &image_;
    std::vector<std::size_t> offsets_; // chain i's codes are [offsets_[i], offsets_[i + 1])
    int pieces_ = 0;
};

Contours TraceContours(const ContourSource &s) {
    Contours out;
    if (s.area.isEmpty())
        return out;
    FlagImage image = BuildFlags(s);
    uint8_t *flags = image.flags.data();
    const std::ptrdiff_t stride = image.stride;
    // By direction: the vertex step, and the pixels ahead on the right and on the left of it.
    struct Move {
        std::ptrdiff_t step, aheadRight, aheadLeft;
    };
    const Move moves[4] = {
        {1, 0, -stride}, {stride, -1, 0}, {-1, -stride - 1, -1}, {-stride, -stride, -stride - 1}};
    // The turn after a step by which of the pixels ahead are selected (right 1, left 2): right
    // when the right one is not, also where pixels touch only at a corner; left when both are.
    constexpr int kTurn[4] = {1, 0, 1, 3};
    ContourBuilder builder(out, image);
    // Every boundary has a top edge; the first one met in row order begins its walk, which keeps
    // the selection on its right.
    for (int row = 1; row <= image.rows; ++row) {
        const std::ptrdiff_t first = row * stride + 1, last = first + image.columns - 1;
        for (std::ptrdiff_t start = first; start <= last; ++start) {
            // Eight pixels at a time while none of them begins a walk.
            while (start + 8 <= last + 1) {
                uint64_t here, above;
                std::memcpy(&here, flags + start, 8);
                std::memcpy(&above, flags + start - stride, 8);
                const uint64_t begins = here & ~(here >> 1) & ~above & 0x0101010101010101u;
                if (begins) {
                    start += std::countr_zero(begins) / 8;
                    break;
                }
                start += 8;
            }
            if (start > last || (flags[start] & (kSelected | kTopWalked)) != kSelected ||
                (flags[start - stride] & kSelected))
                continue;
            builder.BeginLoop(start);
            std::ptrdiff_t v = start, runStart = start;
            int d = East, runDirection = East, runLength = 0;
            do {
                flags[v] |= uint8_t((d == East) << 1);
                if (d != runDirection || runLength == 64) {
                    builder.Run(runDirection, runLength, runStart);
                    runDirection = d;
                    runLength = 0;
                    runStart = v;
                }
                ++runLength;
                const Move &m = moves[d];
                v += m.step;
                d = (d + kTurn[(flags[v + m.aheadRight] & kSelected) | (flags[v + m.aheadLeft] & kSelected)
                                                                           << 1]) &
                    3;
            } while (v != start || d != East);
            builder.Run(runDirection, runLength, runStart);
            builder.EndLoop(start);
        }
    }
    builder.Finish(QRect(s.area.topLeft(), s.area.size() + QSize(1, 1)));
    return out;
}

} // namespace kvfrg
