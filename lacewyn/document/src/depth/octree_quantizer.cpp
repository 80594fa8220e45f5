/*
 * Builds a palette of at most maxColours entries from rows of BGR pixels by growing a tree over
 * the colour bits, then maps pixels to palette indices. AddRow feeds AddPixel and, when the leaves
 * pass the limit, has ReduceOnce fold one branching node into a leaf. GetPalette turns the
 * remaining leaves into colours and must run before Lookup, which reads the indices it stores in
 * the nodes. Nodes refer to each other by position in pool_, so the links survive its growth, and
 * freed nodes are reused through freeNodes_.
 */
#include <lacewyn/document/depth/octree_quantizer.h>

#include <platform/kvdith/nearest_grid.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lacewyn {

namespace {

constexpr int32_t kOctreeRoot = 0;

PALETTEENTRY EntryOfMean(uint32_t mean) {
    return {static_cast<BYTE>(mean >> 16), static_cast<BYTE>(mean >> 8), static_cast<BYTE>(mean), 0};
}

} // namespace

// Splitting a leaf fully adds seven leaves, so full trees have 7k + 1 of them. This picks the
// first such number not below maxColours, and at least 8: 256 gives 254 / 7 * 7 + 8 = 260, and 16
// gives 22.
int COctreeQuantizer::LeafLimitFor(int maxColours) {
    return maxColours > 7 ? (maxColours - 2) / 7 * 7 + 8 : 8;
}

COctreeQuantizer::COctreeQuantizer(int maxColours)
    : maxColours_(maxColours), leafLimit_(LeafLimitFor(maxColours)) {
    if (maxColours < 2)
        throw std::invalid_argument("an octree palette needs at least 2 colours");
    pool_.reserve(static_cast<size_t>(leafLimit_) * 4);
    // The pool is still empty, so this node gets index 0, which is kOctreeRoot.
    NewNode(0);
}

// Takes one bit each from red, green and blue, the top bit at level 0, with red weighing most.
// Blue 0, green 128, red 255 gives slot 6 at level 0.
int COctreeQuantizer::ChildIndex(const uint8_t *pixel, int level) {
    const int bit = 7 - level;
    return ((pixel[2] >> bit) & 1) << 2 | ((pixel[1] >> bit) & 1) << 1 | ((pixel[0] >> bit) & 1);
}

int32_t COctreeQuantizer::NewNode(int level) {
    int32_t index;
    if (!freeNodes_.empty()) {
        index = freeNodes_.back();
        freeNodes_.pop_back();
        pool_[static_cast<size_t>(index)] = Node{};
    } else {
        index = static_cast<int32_t>(pool_.size());
        pool_.emplace_back();
    }
    pool_[static_cast<size_t>(index)].level = level;
    return index;
}

void COctreeQuantizer::PushReducible(int32_t index) {
    Node &node = pool_[static_cast<size_t>(index)];
    int32_t &head = reducible_[static_cast<size_t>(node.level)];
    node.next = head;
    node.previous = kNone;
    if (head != kNone)
        pool_[static_cast<size_t>(head)].previous = index;
    head = index;
    node.listed = true;
}

// The links run both ways so that a node can leave the middle of its level's list without a
// search. Calling this for an unlisted node does nothing.
void COctreeQuantizer::Unlink(int32_t index) {
    Node &node = pool_[static_cast<size_t>(index)];
    if (!node.listed)
        return;
    if (node.previous != kNone)
        pool_[static_cast<size_t>(node.previous)].next = node.next;
    else
        reducible_[static_cast<size_t>(node.level)] = node.next;
    if (node.next != kNone)
        pool_[static_cast<size_t>(node.next)].previous = node.previous;
    node.next = node.previous = kNone;
    node.listed = false;
}

void COctreeQuantizer::FreeSubtree(int32_t index) {
    Node &node = pool_[static_cast<size_t>(index)];
    for (int32_t &child : node.children)
        if (child != kNone) {
            FreeSubtree(child);
            child = kNone;
        }
    node.childCount = 0;
    // The node must leave its list before its index can be reused, or ReduceOnce would find an
    // unrelated node there.
    Unlink(index);
    if (node.leaf)
        --leafCount_;
    freeNodes_.push_back(index);
}

// Adds the colour to the sums of every node on its path, so a node that becomes a leaf later
// already has its totals. One walk creates at most one leaf, at its end.
void COctreeQuantizer::AddPixel(const uint8_t *pixel, uint64_t weight) {
    auto grow = [pixel, weight](Node &node) {
        node.count += weight;
        node.sums[0] += pixel[2] * weight;
        node.sums[1] += pixel[1] * weight;
        node.sums[2] += pixel[0] * weight;
    };
    int32_t current = kOctreeRoot;
    grow(pool_[kOctreeRoot]);
    while (!pool_[static_cast<size_t>(current)].leaf &&
           pool_[static_cast<size_t>(current)].level < depthLimit_) {
        const int level = pool_[static_cast<size_t>(current)].level;
        const int slot = ChildIndex(pixel, level);
        int32_t child = pool_[static_cast<size_t>(current)].children[static_cast<size_t>(slot)];
        if (child == kNone) {
            child = NewNode(level + 1); // may move the pool: index again below
            if (level + 1 == depthLimit_) {
                pool_[static_cast<size_t>(child)].leaf = true;
                ++leafCount_;
            }
            Node &parent = pool_[static_cast<size_t>(current)];
            parent.children[static_cast<size_t>(slot)] = child;
            ++parent.childCount;
        }
        // Folding a node with a single child need not save a leaf, so a node is listed from its
        // second child on.
        const Node &parent = pool_[static_cast<size_t>(current)];
        if (parent.childCount > 1 && !parent.listed)
            PushReducible(current);
        grow(pool_[static_cast<size_t>(child)]);
        current = child;
    }
}

// Works from the deepest level up and folds one node, the one with the fewest pixels on its level.
// A listed node has at least two children, each holding a leaf, so the count drops by one or more,
// enough to undo what one AddPixel can add.
void COctreeQuantizer::ReduceOnce() {
    for (int level = kLevels - 1; level >= 0; --level) {
        int32_t chosen = reducible_[static_cast<size_t>(level)];
        if (chosen == kNone)
            continue;
        // The front-most of the smallest counts: nodes are pushed at the front.
        for (int32_t n = pool_[static_cast<size_t>(chosen)].next; n != kNone;
             n = pool_[static_cast<size_t>(n)].next)
            if (pool_[static_cast<size_t>(n)].count < pool_[static_cast<size_t>(chosen)].count)
                chosen = n;
        Unlink(chosen);
        Node &node = pool_[static_cast<size_t>(chosen)];
        const std::array<int32_t, 8> children = node.children;
        node.children.fill(kNone);
        node.childCount = 0;
        for (int32_t child : children)
            if (child != kNone)
                FreeSubtree(child);
        Node &merged = pool_[static_cast<size_t>(chosen)];
        merged.leaf = true;
        ++leafCount_;
        // Later walks stop at the latest one level below the merged node. Deeper nodes elsewhere
        // stay in the pool, but walks no longer enter them.
        if (merged.level < depthLimit_ - 1)
            depthLimit_ = merged.level + 1;
        return;
    }
}

void COctreeQuantizer::AddRow(const uint8_t *pixels, int count) {
    for (int x = 0; x < count;) {
        const uint8_t *pixel = pixels + static_cast<size_t>(x) * 3;
        int run = 1;
        while (x + run < count && std::memcmp(pixel, pixel + static_cast<size_t>(run) * 3, 3) == 0)
            ++run;
        // A run of 5 is added as 1 and then 4. Only the first can create a leaf, so one check of
        // the limit between them is enough.
        AddPixel(pixel, 1);
        if (leafCount_ > leafLimit_)
            ReduceOnce();
        // The rest of a run finds its whole path in place, so one walk adds them all.
        if (run > 1)
            AddPixel(pixel, static_cast<uint64_t>(run - 1));
        x += run;
    }
}

void COctreeQuantizer::CollectLeaves(int32_t index, std::vector<int32_t> &leaves) const {
    const Node &node = pool_[static_cast<size_t>(index)];
    // A node at the depth limit counts as a leaf even if it has children, since its sums already
    // cover them.
    if (node.leaf || node.level == depthLimit_) {
        if (leaves.size() < static_cast<size_t>(leafLimit_))
            leaves.push_back(index);
        return;
    }
    for (int32_t child : node.children)
        if (child != kNone)
            CollectLeaves(child, leaves);
}

// Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the layout EntryOfMean takes
// apart. Each mean is rounded down.
uint32_t COctreeQuantizer::MeanOf(const Node &node) const {
    if (node.count == 0)
        return 0;
    const auto mean = [&node](int i) {
        return static_cast<uint32_t>(node.sums[static_cast<size_t>(i)] / node.count);
    };
    return mean(2) | mean(1) << 8 | mean(0) << 16;
}

int COctreeQuantizer::GetPalette(std::span<uint32_t> out) {
    std::vector<int32_t> leaves;
    leaves.reserve(static_cast<size_t>(leafLimit_));
    CollectLeaves(kOctreeRoot, leaves);
    // Ascending counts put the rarest leaves in front, where they are dropped, and the commonest
    // colour last in the palette. With 260 leaves for 256 colours, leaves 0 to 3 are dropped and
    // leaf 4 becomes entry 0.
    std::ranges::stable_sort(leaves, {}, [this](int32_t n) { return pool_[static_cast<size_t>(n)].count; });
    const size_t kept = std::min(leaves.size(), static_cast<size_t>(maxColours_));
    const size_t dropped = leaves.size() - kept;
    palette_.assign(kept, 0);
    entries_.assign(kept, {});
    for (size_t i = 0; i < kept; ++i) {
        Node &node = pool_[static_cast<size_t>(leaves[dropped + i])];
        palette_[i] = MeanOf(node);
        entries_[i] = EntryOfMean(palette_[i]);
        node.paletteIndex = static_cast<int>(i);
    }
    // A dropped leaf takes the first of its nearest kept colours.
    for (size_t i = 0; i < dropped; ++i) {
        Node &node = pool_[static_cast<size_t>(leaves[i])];
        const PALETTEENTRY mean = EntryOfMean(MeanOf(node));
        node.paletteIndex =
            std::max(0, GetNearestPaletteIndex(entries_, mean.peRed, mean.peGreen, mean.peBlue));
    }
    // A short out receives only the first entries, while the return value is still the full
    // palette size.
    const size_t written = std::min(kept, out.size());
    std::copy_n(palette_.begin(), written, out.begin());
    return static_cast<int>(kept);
}

int COctreeQuantizer::Lookup(const uint8_t *pixel) const {
    int32_t current = kOctreeRoot;
    while (!pool_[static_cast<size_t>(current)].leaf &&
           pool_[static_cast<size_t>(current)].level < depthLimit_) {
        const Node &node = pool_[static_cast<size_t>(current)];
        const int32_t child = node.children[static_cast<size_t>(ChildIndex(pixel, node.level))];
        // No leaf covers this colour, so the entry nearest to the pixel itself is taken; max turns
        // a negative answer into index 0.
        if (child == kNone)
            return std::max(0, GetNearestPaletteIndex(entries_, pixel[2], pixel[1], pixel[0]));
        current = child;
    }
    return pool_[static_cast<size_t>(current)].paletteIndex;
}

} // namespace lacewyn
