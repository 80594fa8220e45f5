#include "contour.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kvfrg {

namespace {

QPoint Step(uint8_t direction) {
    switch (direction) {
    case kNorth:
        return {0, -1};
    case kWest:
        return {-1, 0};
    case kEast:
        return {1, 0};
    default:
        return {0, 1};
    }
}

void AddCode(std::vector<uint8_t> &codes, uint8_t direction) {
    if (!codes.empty() && (codes.back() & 0xC0) == direction && (codes.back() & 0x3F) < 63)
        ++codes.back();
    else
        codes.push_back(direction);
}

// Chains grow at both ends: prepended codes are kept reversed in `front` until the chain is done.
struct OpenChain {
    QPoint start, end;
    std::vector<uint8_t> front, back;
    bool done = false;
    bool closed = false;
    uint64_t order = 0; // chains come out in the order they were begun
    std::size_t Size() const { return front.size() + back.size(); }
};

Chain MakeChain(const OpenChain &c) {
    Chain chain;
    chain.closed = c.closed;
    chain.start = c.start;
    chain.end = c.end;
    chain.codes.reserve(c.Size());
    chain.codes.assign(c.front.rbegin(), c.front.rend());
    // A prepended run and the first appended run may continue each other.
    for (uint8_t code : c.back) {
        if (!chain.codes.empty() && (chain.codes.back() & 0xC0) == (code & 0xC0) &&
            (chain.codes.back() & 0x3F) + (code & 0x3F) + 1 <= 63)
            chain.codes.back() = uint8_t(chain.codes.back() + (code & 0x3F) + 1);
        else
            chain.codes.push_back(code);
    }
    return chain;
}

// Chain ends are looked up by vertex. Tracing runs row by row, and the edges of pixel row y
// touch only vertex rows y and y + 1; an end on an earlier row can never be met again, so the
// index keeps just those two rows and treats every other vertex as having no chain end.
class EndIndex {
public:
    EndIndex(int left, int columns) : left_(left), columns_(columns), slots_(2 * std::size_t(columns), -1) {}

    // Starts pixel row y: vertex row y + 1 takes the place of row y - 1.
    void BeginRow(int y) {
        row_ = y;
        std::fill_n(slots_.begin() + std::ptrdiff_t(Slot(y + 1)) * columns_, columns_, -1);
    }
    int Find(QPoint p) const {
        const std::ptrdiff_t i = Index(p);
        return i < 0 ? -1 : slots_[std::size_t(i)];
    }
    // Keeps an end already there, as a map's emplace would.
    void Insert(QPoint p, int chain) {
        const std::ptrdiff_t i = Index(p);
        if (i >= 0 && slots_[std::size_t(i)] < 0)
            slots_[std::size_t(i)] = chain;
    }
    void Erase(QPoint p, int chain) {
        const std::ptrdiff_t i = Index(p);
        if (i >= 0 && slots_[std::size_t(i)] == chain)
            slots_[std::size_t(i)] = -1;
    }

private:
    static int Slot(int y) { return y & 1; }
    std::ptrdiff_t Index(QPoint p) const {
        const int x = p.x() - left_;
        if ((p.y() != row_ && p.y() != row_ + 1) || x < 0 || x >= columns_)
            return -1;
        return std::ptrdiff_t(Slot(p.y())) * columns_ + x;
    }
    int left_, columns_, row_ = 0;
    std::vector<int> slots_;
};

class Tracer {
public:
    // Vertices run from column left to left + columns - 1.
    Tracer(int left, int columns) : starts_(left, columns), ends_(left, columns) {}

    void BeginRow(int y) {
        starts_.BeginRow(y);
        ends_.BeginRow(y);
    }

    void Add(QPoint a, uint8_t direction) {
        const QPoint b = a + Step(direction);
        const int appendTo = ends_.Find(a), prependTo = starts_.Find(b);
        if (appendTo >= 0 && appendTo == prependTo) {
            OpenChain &c = chains_[std::size_t(appendTo)];
            Unregister(appendTo);
            AddCode(c.back, direction);
            c.end = b;
            c.closed = true;
            c.done = true;
            Retire(appendTo);
        } else if (appendTo >= 0) {
            OpenChain &c = chains_[std::size_t(appendTo)];
            Unregister(appendTo);
            AddCode(c.back, direction);
            c.end = b;
            Register(prependTo >= 0 ? Join(appendTo, prependTo) : appendTo);
        } else if (prependTo >= 0) {
            OpenChain &c = chains_[std::size_t(prependTo)];
            Unregister(prependTo);
            AddCode(c.front, direction);
            c.start = a;
            Register(prependTo);
        } else {
            const int i = NewChain();
            OpenChain &c = chains_[std::size_t(i)];
            c.start = a;
            c.end = b;
            c.back.push_back(direction);
            Register(i);
        }
    }

    std::vector<Chain> Finish() {
        for (const OpenChain &c : chains_)
            if (c.Size() != 0)
                finished_.emplace_back(c.order, MakeChain(c));
        std::sort(finished_.begin(), finished_.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<Chain> out;
        out.reserve(finished_.size());
        for (auto &[order, chain] : finished_)
            out.push_back(std::move(chain));
        return out;
    }

private:
    void Register(int i) {
        OpenChain &c = chains_[std::size_t(i)];
        if (c.done || c.Size() >= kMaxChainCodes - 1) {
            // Closed, or at the code limit: the boundary continues in a new chain.
            c.done = true;
            Retire(i);
            return;
        }
        starts_.Insert(c.start, i);
        ends_.Insert(c.end, i);
    }

    void Unregister(int i) {
        const OpenChain &c = chains_[std::size_t(i)];
        starts_.Erase(c.start, i);
        ends_.Erase(c.end, i);
    }

    // Joins chain `first` (whose end is second's start) and chain `second` into whichever is
    // longer, copying only the shorter one's codes; answers the chain that holds both.
    int Join(int first, int second) {
        OpenChain &a = chains_[std::size_t(first)];
        OpenChain &b = chains_[std::size_t(second)];
        Unregister(second);
        if (a.Size() + b.Size() >= kMaxChainCodes - 1) {
            Register(second);
            return first;
        }
        int survivor = first;
        if (a.Size() >= b.Size()) {
            a.back.insert(a.back.end(), b.front.rbegin(), b.front.rend());
            a.back.insert(a.back.end(), b.back.begin(), b.back.end());
            a.end = b.end;
        } else {
            b.front.insert(b.front.end(), a.back.rbegin(), a.back.rend());
            b.front.insert(b.front.end(), a.front.begin(), a.front.end());
            b.start = a.start;
            survivor = second;
        }
        Free(survivor == first ? second : first);
        OpenChain &kept = chains_[std::size_t(survivor)];
        if (kept.end == kept.start) {
            kept.closed = true;
            kept.done = true;
        }
        return survivor;
    }

    // Slots of finished chains are used again, keeping their buffers.
    int NewChain() {
        if (free_.empty()) {
            chains_.emplace_back();
            free_.push_back(int(chains_.size() - 1));
        }
        const int i = free_.back();
        free_.pop_back();
        chains_[std::size_t(i)].order = next_++;
        return i;
    }

    void Free(int i) {
        OpenChain &c = chains_[std::size_t(i)];
        c.front.clear();
        c.back.clear();
        c.done = c.closed = false;
        free_.push_back(i);
    }

    // A chain that can grow no more leaves the open set.
    void Retire(int i) {
        finished_.emplace_back(chains_[std::size_t(i)].order, MakeChain(chains_[std::size_t(i)]));
        Free(i);
    }

    std::vector<OpenChain> chains_;
    std::vector<int> free_;
    uint64_t next_ = 0;
    std::vector<std::pair<uint64_t, Chain>> finished_;
    EndIndex starts_, ends_;
};

} // namespace

std::vector<Chain> TraceContours(const ContourSource &s) {
    const QRect area = s.area;
    if (area.isEmpty())
        return {};
    const int left = area.left(), columns = area.width();
    // One row of selection flags over the area with a clear column either side; rows outside
    // the area are clear.
    auto fillRow = [&](std::vector<uint8_t> &row, int y) {
        std::fill(row.begin(), row.end(), uint8_t(0));
        if (y < area.top() || y > area.bottom())
            return;
        const bool edgeRow = s.borderOff && (y == area.top() || y == area.bottom());
        if (edgeRow)
            return;
        const uint8_t *pixels = y >= 0 && y < s.height ? s.pixels + std::size_t(y) * s.width : nullptr;
        for (int i = 0; i < columns; ++i) {
            const int x = left + i;
            if (!pixels || x < 0 || x >= s.width)
                row[std::size_t(i) + 1] = s.inverted;
            else
                row[std::size_t(i) + 1] = s.inverted ? pixels[x] <= 127 : pixels[x] >= 128;
        }
        if (s.borderOff) {
            row[1] = 0;
            row[std::size_t(columns)] = 0;
        }
    };
    std::vector<uint8_t> above(std::size_t(columns) + 2), here(above.size()), below(above.size());
    fillRow(here, area.top());
    Tracer tracer(left, columns + 1);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        fillRow(below, y + 1);
        tracer.BeginRow(y);
        for (int i = 1; i <= columns; ++i) {
            if (!here[std::size_t(i)])
                continue;
            const int x = left + i - 1;
            if (!above[std::size_t(i)])
                tracer.Add({x, y}, kEast);
            if (!below[std::size_t(i)])
                tracer.Add({x + 1, y + 1}, kWest);
            if (!here[std::size_t(i) - 1])
                tracer.Add({x, y + 1}, kNorth);
            if (!here[std::size_t(i) + 1])
                tracer.Add({x + 1, y}, kSouth);
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    return tracer.Finish();
}

} // namespace kvfrg
