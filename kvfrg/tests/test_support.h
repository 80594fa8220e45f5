#pragma once
// Helpers for reading fragment masks in tests.
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <cstdint>
#include <vector>

namespace kvfrg_test {

// Owns one share of a fragment.
struct Frg {
    FRAGMENT f = nullptr;
    Frg() = default;
    explicit Frg(FRAGMENT frag) : f(frag) {}
    Frg(const Frg &) = delete;
    Frg &operator=(const Frg &) = delete;
    ~Frg() { DeleteFragment(f); }
    operator FRAGMENT() const { return f; }
};

// The stored pixel of a mask at picture point (x, y); 0 outside the mask.
inline int MaskPixel(FRAGMENT mask, int x, int y) {
    VXRect r{};
    GetMaskRect(mask, &r);
    if (x < r.x || y < r.y || x >= r.x + r.width || y >= r.y + r.height)
        return 0;
    KvWA2000::WA *wa = GetMaskWA(mask);
    const int value = wa->GetReadAccess()->GetReadRow(y - r.y)[x - r.x];
    wa->Release();
    return value;
}

// All stored pixels of a mask, row by row.
inline std::vector<uint8_t> MaskBytes(FRAGMENT mask) {
    KvWA2000::WA *wa = GetMaskWA(mask);
    std::vector<uint8_t> bytes;
    auto access = wa->GetReadAccess();
    for (int y = 0; y < wa->GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        bytes.insert(bytes.end(), row, row + wa->GetW());
    }
    access = nullptr;
    wa->Release();
    return bytes;
}

inline void SetMaskPixel(FRAGMENT mask, int x, int y, uint8_t value) {
    VXRect r{};
    GetMaskRect(mask, &r);
    KvWA2000::WA *wa = GetMaskWA(mask);
    wa->GetAccess()->GetWriteRow(y - r.y)[x - r.x] = value;
    wa->Release();
    FrgInternalDataChanged(mask);
}

} // namespace kvfrg_test
