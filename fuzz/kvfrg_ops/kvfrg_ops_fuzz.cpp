// Random sequences of fragment operations over small shapes: constructors, clones, shares,
// combinations into masks, complex fragments, moves, inversion, hit tests, rasterising, edge
// ramps and distances, and contour tracing. Coordinates and sizes stay small so every step is
// quick; nothing may crash, leak or read out of bounds.
#include <kvfrg/kvfrg.h>

#include "../../kvfrg/src/contour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Reads the input as a small program of up to 64 steps, run against a list of at most sixteen
// fragment handles. One byte picks each step's operation, and further bytes pick the handles and
// arguments. MakeShape fills the list, while Ramps and Trace run the longer jobs on one picked
// fragment. Each list entry stands for one reference, so whatever a step creates is either stored
// there or deleted within that step, and the entries left are deleted at the end.
class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    uint8_t byte() {
        // Past the end, reads give 0 instead of failing, so a step cut short finishes with the
        // lowest value of each range.
        if (!size_)
            return 0;
        --size_;
        return *data_++;
    }
    // Both ends are included. For small(-40, 40) there are 81 values, so byte 200 gives 200 % 81 =
    // 38 and the result -2. A range wider than 256 values would not be reached in full from one
    // byte.
    int small(int lo, int hi) { return lo + byte() % (hi - lo + 1); }

private:
    const uint8_t *data_;
    size_t size_;
};

constexpr std::size_t kMaxFragments = 16;

FRAGMENT MakeShape(Input &in) {
    // The braces fix the reading order. Width and height start at -2, so empty and negative
    // rectangles reach the constructors too.
    const VXRect r{in.small(-40, 40), in.small(-40, 40), in.small(-2, 60), in.small(-2, 60)};
    const int inverted = in.byte() & 1;
    switch (in.byte() % 7) {
    case 0:
        return CreateRectFrg(&r, inverted);
    case 1: {
        FRAGMENT e = CreateEllipticFrg(&r, inverted);
        EnableFrgEdgeAntialiasing(e, in.byte() & 1);
        return e;
    }
    case 2: {
        POINT pts[12];
        // The upper limit must match the size of pts. A count of 0 is passed on as well, with no
        // point set.
        const int n = in.small(0, 12);
        for (int i = 0; i < n; ++i)
            pts[i] = {in.small(-50, 50), in.small(-50, 50)};
        FRAGMENT p = CreatePolygonFrg(pts, n, in.small(1, 2), inverted);
        EnableFrgEdgeAntialiasing(p, in.byte() & 1);
        return p;
    }
    case 3: {
        FRAGMENT l = CreateLineFrg(in.small(-40, 40), in.small(-40, 40), in.small(-40, 40), in.small(-40, 40),
                                   in.small(-1, 9), in.small(-1, 6), inverted);
        EnableFrgEdgeAntialiasing(l, in.byte() & 1);
        return l;
    }
    case 4:
        return CreateEmptyFrg(inverted);
    case 5:
        return CreateEmptyMask(&r);
    // Only the value 6 lands here: a complex fragment without items, which later steps can fill
    // through AddToComplexFrg.
    default:
        return CreateComplexFrg(0, nullptr);
    }
}

void Ramps(FRAGMENT f, Input &in) {
    EdgeAccessor *a = InitSmoothEdge(f, in.small(-1, 7));
    if (!a)
        return;
    const int x = in.small(-60, 60), y = in.small(-60, 60), n = in.small(0, 80);
    // The extra element keeps every buffer non-empty, so data() is a real pointer even when n is
    // 0.
    std::vector<uint8_t> row(std::size_t(n) + 1);
    std::vector<int32_t> l(std::size_t(n) + 1), t(std::size_t(n) + 1), r(std::size_t(n) + 1), b(std::size_t(n) + 1);
    const VXEdgeDistances d{l.data(), t.data(), r.data(), b.data()};
    GetSmoothEdge(row.data(), y, x, n, in.small(-1, 6), a);
    GetDistanceToEdges(&d, y, x, n, a);
    EndSmoothEdge(a);
}

// Draws the fragment into a mask of its own, samples that mask with hit tests into a byte picture,
// and traces the picture's outlines. The mask belongs to this function and is deleted on the way
// out.
void Trace(FRAGMENT f, Input &in) {
    FRAGMENT mask = CreateMaskIndirect(f, nullptr);
    if (!mask)
        return;
    VXRect rect{};
    GetMaskRect(mask, &rect);
    std::vector<uint8_t> pixels(std::size_t(rect.width) * rect.height, 0);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const POINT at{rect.x + x, rect.y + y};
            // Rows follow each other without padding: in a mask 5 wide, x = 2 and y = 3 land at
            // index 17. Only bit 0 of the hit test's answer decides between 255 and 0.
            pixels[std::size_t(y) * rect.width + x] = (PointInFragment(mask, &at) & 1) ? 255 : 0;
        }
    }
    const bool inverted = in.byte() & 1;
    // The rectangle is placed relative to the picture and may start up to 2 before or after its
    // corner, and be 2 smaller to 3 larger each way, so tracing also meets areas beyond the
    // pixels.
    const kvfrg::ContourSource source{pixels.data(), rect.width, rect.height, inverted,
                                      QRect(in.small(-2, 2), in.small(-2, 2), rect.width + in.small(-2, 3),
                                            rect.height + in.small(-2, 3)),
                                      (in.byte() & 1) != 0};
    kvfrg::TraceContours(source);
    DeleteFragment(mask);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    std::vector<FRAGMENT> frags;
    // Gives null while the list is empty, without using a byte. Two picks in one step may return
    // the same handle.
    auto pick = [&]() -> FRAGMENT { return frags.empty() ? nullptr : frags[in.byte() % frags.size()]; };
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        switch (in.byte() % 14) {
        case 0:
        case 1:
            if (frags.size() < kMaxFragments)
                if (FRAGMENT f = MakeShape(in))
                    frags.push_back(f);
            break;
        case 2:
            // The clone is made before the list's size is checked, so with a full list the else
            // branch has to delete it.
            if (FRAGMENT f = CreateFragmentIndirect(pick()); f && frags.size() < kMaxFragments)
                frags.push_back(f);
            else
                DeleteFragment(f);
            break;
        case 3:
            if (!frags.empty()) {
                const std::size_t i = in.byte() % frags.size();
                // The handle must leave the list as well, or a later pick or the final loop would
                // use it after its deletion.
                DeleteFragment(frags[i]);
                frags.erase(frags.begin() + std::ptrdiff_t(i));
            }
            break;
        case 4: {
            FRAGMENT mask = pick(), source = pick();
            if (mask != source)
                PutFragmentToMask(mask, source, in.byte() & 15);
            break;
        }
        case 5: {
            FRAGMENT complex = pick(), item = pick();
            // A fragment is not added to itself, and the limit of 24 items keeps later operations
            // on the complex fragment quick.
            if (complex != item && GetComplexFrgItemNum(complex) < 24)
                AddToComplexFrg(complex, item, in.byte() & 15);
            break;
        }
        case 6: {
            const POINT p{in.small(-80, 80), in.small(-80, 80)};
            SetFragmentOriginPoint(pick(), &p);
            break;
        }
        case 7:
            SetFrgInversion(pick(), in.byte() & 1);
            break;
        case 8: {
            const POINT p{in.small(-80, 80), in.small(-80, 80)};
            PointInFragment(pick(), &p);
            break;
        }
        case 9: {
            const VXRect r{in.small(-60, 60), in.small(-60, 60), in.small(-1, 80), in.small(-1, 80)};
            DeleteFragment(CreateMaskIndirect(pick(), (in.byte() & 1) ? &r : nullptr));
            break;
        }
        case 10:
            if (FRAGMENT f = pick())
                Ramps(f, in);
            break;
        case 11:
            if (FRAGMENT f = pick())
                Trace(f, in);
            break;
        case 12: {
            FRAGMENT f = pick();
            FrgInternalDataChanged(f);
            DeleteFragment(GetComplexFrgMask(f));
            VXRect b{};
            GetFragmentBoundRect(f, &b);
            break;
        }
        default:
            if (FRAGMENT f = pick()) {
                // The added reference is dropped at once, leaving the list's own, so f is still
                // valid for the calls below. Swapping is always switched off again before the step
                // ends.
                ShareFragment(f);
                DeleteFragment(f);
                EnableSwappingFrg(f, in.byte() & 1);
                EnableSwappingFrg(f, 0);
            }
            break;
        }
    }
    for (FRAGMENT f : frags)
        DeleteFragment(f);
    return 0;
}
