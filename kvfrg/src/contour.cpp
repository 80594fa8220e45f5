#include "contour.h"

#include <algorithm>
#include <unordered_map>

namespace kvfrg {

namespace {

uint64_t Key(QPoint p) { return (uint64_t(uint32_t(p.x())) << 32) | uint32_t(p.y()); }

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
    std::size_t Size() const { return front.size() + back.size(); }
};

class Tracer {
public:
    void Add(QPoint a, uint8_t direction) {
        const QPoint b = a + Step(direction);
        const int appendTo = Find(ends_, a), prependTo = Find(starts_, b);
        if (appendTo >= 0 && appendTo == prependTo) {
            OpenChain &c = chains_[std::size_t(appendTo)];
            Unregister(appendTo);
            AddCode(c.back, direction);
            c.end = b;
            c.closed = true;
            c.done = true;
        } else if (appendTo >= 0) {
            OpenChain &c = chains_[std::size_t(appendTo)];
            Unregister(appendTo);
            AddCode(c.back, direction);
            c.end = b;
            if (prependTo >= 0)
                Join(appendTo, prependTo);
            Register(appendTo);
        } else if (prependTo >= 0) {
            OpenChain &c = chains_[std::size_t(prependTo)];
            Unregister(prependTo);
            AddCode(c.front, direction);
            c.start = a;
            Register(prependTo);
        } else {
            OpenChain c;
            c.start = a;
            c.end = b;
            c.back.push_back(direction);
            chains_.push_back(std::move(c));
            Register(int(chains_.size() - 1));
        }
    }

    std::vector<Chain> Finish() {
        std::vector<Chain> out;
        out.reserve(chains_.size());
        for (OpenChain &c : chains_) {
            if (c.Size() == 0)
                continue;
            Chain chain;
            chain.closed = c.closed;
            chain.start = c.start;
            chain.end = c.end;
            chain.codes.assign(c.front.rbegin(), c.front.rend());
            // A prepended run and the first appended run may continue each other.
            for (uint8_t code : c.back) {
                if (!chain.codes.empty() && (chain.codes.back() & 0xC0) == (code & 0xC0) &&
                    (chain.codes.back() & 0x3F) + (code & 0x3F) + 1 <= 63)
                    chain.codes.back() = uint8_t(chain.codes.back() + (code & 0x3F) + 1);
                else
                    chain.codes.push_back(code);
            }
            out.push_back(std::move(chain));
        }
        return out;
    }

private:
    int Find(const std::unordered_map<uint64_t, int> &map, QPoint p) const {
        const auto it = map.find(Key(p));
        return it == map.end() ? -1 : it->second;
    }

    void Register(int i) {
        OpenChain &c = chains_[std::size_t(i)];
        if (c.Size() >= kMaxChainCodes - 1) {
            c.done = true; // the boundary continues in a new chain
            return;
        }
        starts_.emplace(Key(c.start), i);
        ends_.emplace(Key(c.end), i);
    }

    void Unregister(int i) {
        const OpenChain &c = chains_[std::size_t(i)];
        const auto s = starts_.find(Key(c.start));
        if (s != starts_.end() && s->second == i)
            starts_.erase(s);
        const auto e = ends_.find(Key(c.end));
        if (e != ends_.end() && e->second == i)
            ends_.erase(e);
    }

    // Appends chain `from` to chain `to` (whose end is from's start) and empties `from`.
    void Join(int to, int from) {
        OpenChain &a = chains_[std::size_t(to)];
        OpenChain &b = chains_[std::size_t(from)];
        Unregister(from);
        if (a.Size() + b.Size() >= kMaxChainCodes - 1) {
            Register(from);
            return;
        }
        for (auto it = b.front.rbegin(); it != b.front.rend(); ++it)
            a.back.push_back(*it);
        a.back.insert(a.back.end(), b.back.begin(), b.back.end());
        a.end = b.end;
        b.front.clear();
        b.back.clear();
        b.done = true;
        if (a.end == a.start) {
            a.closed = true;
            a.done = true;
        }
    }

    std::vector<OpenChain> chains_;
    std::unordered_map<uint64_t, int> starts_, ends_;
};

} // namespace

std::vector<Chain> TraceContours(const ContourSource &s) {
    Tracer tracer;
    const QRect area = s.area;
    if (area.isEmpty())
        return {};
    auto selected = [&](int x, int y) {
        if (!area.contains(x, y))
            return false;
        if (s.borderOff && (x == area.left() || x == area.right() || y == area.top() || y == area.bottom()))
            return false;
        if (x < 0 || y < 0 || x >= s.width || y >= s.height)
            return s.inverted;
        const uint8_t v = s.pixels[std::size_t(y) * s.width + x];
        return s.inverted ? v <= 127 : v >= 128;
    };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!selected(x, y))
                continue;
            if (!selected(x, y - 1))
                tracer.Add({x, y}, kEast);
            if (!selected(x, y + 1))
                tracer.Add({x + 1, y + 1}, kWest);
            if (!selected(x - 1, y))
                tracer.Add({x, y + 1}, kNorth);
            if (!selected(x + 1, y))
                tracer.Add({x + 1, y}, kSouth);
        }
    return tracer.Finish();
}

} // namespace kvfrg
