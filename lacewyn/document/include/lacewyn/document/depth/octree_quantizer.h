#pragma once
// An octree colour quantiser: three-byte pixels (blue, green, red) are added row by row into a
// tree of at most L leaves, L = (N - 2) / 7 * 7 + 8 (8 for N up to 7), merging the least used
// deepest branch whenever a pixel makes one leaf too many; the palette keeps the N most used
// leaves and maps every other leaf to its nearest kept colour.
#include <platform/win32/records.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lacewyn {

class COctreeQuantizer {
public:
    // Throws std::invalid_argument for fewer than 2 colours.
    explicit COctreeQuantizer(int maxColours);

    static int LeafLimitFor(int maxColours);

    void AddRow(const uint8_t *pixels, int count);
    // Writes at most N entries (bytes blue, green, red, 0 of a little-endian word, as the pixels
    // hold them), most used last; answers how many.
    int GetPalette(std::span<uint32_t> out);
    // The palette index of the pixel's leaf; a colour never added answers its nearest entry.
    int Lookup(const uint8_t *pixel) const;

    int LeafCount() const { return leafCount_; }
    int LeafLimit() const { return leafLimit_; }

private:
    static constexpr int32_t kNone = -1;
    static constexpr int kLevels = 8;

    struct Node {
        int level = 0;
        bool leaf = false;
        bool listed = false;
        // 64-bit: one leaf may hold every pixel of a large photo.
        uint64_t count = 0;
        std::array<uint64_t, 3> sums{}; // of bytes 2, 1 and 0
        int paletteIndex = 0;
        int childCount = 0;
        std::array<int32_t, 8> children{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
        int32_t next = kNone; // the reducible list of its level
        int32_t previous = kNone;
    };

    static int ChildIndex(const uint8_t *pixel, int level);
    int32_t NewNode(int level);
    void FreeSubtree(int32_t node);
    void PushReducible(int32_t node);
    void Unlink(int32_t node);
    // Adds the pixel weight times along its path, creating what is missing.
    void AddPixel(const uint8_t *pixel, uint64_t weight);
    void ReduceOnce();
    void CollectLeaves(int32_t node, std::vector<int32_t> &leaves) const;
    uint32_t MeanOf(const Node &node) const;

    int maxColours_;
    int leafLimit_;
    int leafCount_ = 0;
    int depthLimit_ = kLevels;
    std::vector<Node> pool_;
    std::vector<int32_t> freeNodes_;
    std::array<int32_t, kLevels> reducible_{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    std::vector<uint32_t> palette_;     // the entries GetPalette answered last
    std::vector<PALETTEENTRY> entries_; // the same as red, green, blue
};

} // namespace lacewyn
