#pragma once
// The storage behind every WA handle: geometry, palette, resolution and one SharedPage per band.
#include "shared_page.h"

#include <kvwa/work_area.h>

#include <atomic>
#include <vector>

namespace KvWA2000 {

class ActualWA final : public ReadWriteWA {
public:
    static constexpr int kBandRows = 256;

    // Throws BadParams for a size below 1, a type outside the seven, a stride beyond 32 bits or
    // band rows outside 1 to 256.
    ActualWA(int type, int width, int height, std::vector<PALETTEENTRY> palette, int bandRows = kBandRows);
    // The bytes of each band's page of such a work area. Throws BadParams.
    static std::vector<int64_t> PageSizes(int type, int width, int height, int bandRows = kBandRows);
    // A copy sharing every band page of source, with its band rows; never swappable to start with.
    explicit ActualWA(const ActualWA &source);
    ~ActualWA() override;

    int GetType() const override { return type_; }
    int GetW() const override { return width_; }
    int GetH() const override { return height_; }
    int GetBPP() const override { return bpp_; }
    int GetBPLine() const override { return stride_; }
    int GetPaletteSize() const override;
    int GetBandSize() const override { return bandRows_; }
    int GetXRes() const override { return xRes_; }
    int GetYRes() const override { return yRes_; }
    int GetPaletteEntries(unsigned short first, unsigned short count, PALETTEENTRY *out) const override;
    CPtr<Access> GetReadAccess() const override;
    void MM_Using() const override;
    void MM_Enable(bool on) const override;
    int SetXRes(int x) override;
    int SetYRes(int y) override;
    int SetPaletteEntries(unsigned short first, unsigned short count, const PALETTEENTRY *in) override;
    Ptr<Access> GetAccess() override;
    Ptr<Band> GetBand(int first, int count, unsigned short flags) override;

    const std::vector<Ptr<SharedPage>> &Bands() const { return bands_; }

private:
    const int type_;
    const int width_;
    const int height_;
    const int bpp_;
    const int stride_;
    const int bandRows_;
    std::atomic<int> xRes_{300};
    std::atomic<int> yRes_{300};
    std::vector<PALETTEENTRY> palette_;
    std::vector<Ptr<SharedPage>> bands_;
    mutable std::atomic<bool> swappable_{false};
};

} // namespace KvWA2000
