#pragma once
// A row and pixel cursor that caches one band in one mode; repeated rows of that band cost a
// comparison and a multiplication, without locks.
#include "actual_wa.h"

namespace KvWA2000 {

class ActualAccess final : public ReadWA::Access {
public:
    explicit ActualAccess(const ActualWA &wa);
    ~ActualAccess() override;

    int GetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2) const override;
    int SetPixel(int x, int y, unsigned short c0, unsigned short c1, unsigned short c2) override;
    unsigned char *GetReadRow(int y) const override {
        if (y >= first_ && y < end_ && cached_.data)
            return cached_.data + static_cast<int64_t>(y - first_) * stride_;
        return LoadBand(y, false);
    }
    unsigned char *GetWriteRow(int y) override {
        if (y >= first_ && y < end_ && cached_.forWrite)
            return cached_.data + static_cast<int64_t>(y - first_) * stride_;
        return LoadBand(y, true);
    }

private:
    unsigned char *LoadBand(int y, bool forWrite) const;

    CPtr<ActualWA> wa_;
    const int type_;
    const int width_;
    const int height_;
    const int stride_;
    const int bandRows_;
    // The cached band: rows first_ to end_ - 1, held for reading or for writing.
    mutable int first_ = 0;
    mutable int end_ = 0;
    mutable HeldPage cached_;
};

} // namespace KvWA2000
