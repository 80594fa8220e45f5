#pragma once
// Contours of a mask: chains of unit steps along the boundary of its selected pixels, in runs
// of up to 64 steps per code byte (bits 6-7 the direction, bits 0-5 the run length minus 1).
#include <kvfrg/kvfrg.h>

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

namespace kvfrg {

constexpr uint8_t kNorth = 0, kWest = 64, kEast = 128, kSouth = 192;
constexpr std::size_t kMaxChainCodes = 0x4000;

struct Chain {
    bool closed = false;
    QPoint start, end;
    std::span<const uint8_t> codes; // into the codes of the Contours that holds the chain
};

// Every chain of one tracing; the chains' codes live in one buffer, so a tracing of a jagged
// selection makes a handful of allocations instead of one per chain. Moves keep the chains valid.
class Contours {
public:
    Contours() = default;
    Contours(Contours &&) = default;
    Contours &operator=(Contours &&) = default;
    Contours(const Contours &) = delete;
    Contours &operator=(const Contours &) = delete;

    std::vector<Chain>::const_iterator begin() const { return chains_.begin(); }
    std::vector<Chain>::const_iterator end() const { return chains_.end(); }
    std::size_t size() const { return chains_.size(); }
    bool empty() const { return chains_.empty(); }
    void clear() {
        chains_.clear();
        codes_.clear();
        vertices_ = QRect();
    }
    // Every vertex of every chain lies in this rectangle.
    const QRect &vertices() const { return vertices_; }

private:
    friend class ContourBuilder;
    std::vector<Chain> chains_;
    std::vector<uint8_t> codes_;
    QRect vertices_;
};

// Selection test of the area's pixels in mask coordinates.
struct ContourSource {
    const uint8_t *pixels; // mask values, row by row
    int width, height;
    bool inverted;
    QRect area;     // the traced area in mask coordinates
    bool borderOff; // the area's border counts as not selected
};

// Traces every boundary, selected pixels on the right of each step; pixels that touch only at a
// corner belong to different boundaries. A chain that reaches the code limit ends there and the
// boundary goes on in a new chain.
Contours TraceContours(const ContourSource &source);

} // namespace kvfrg
