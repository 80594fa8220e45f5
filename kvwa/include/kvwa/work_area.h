#pragma once
// Work areas: raster images whose rows are grouped into bands of 256 rows, each band's bytes in a
// page shared copy-on-write between copies of the image.
#include <kvwa/export.h>
#include <kvwa/refobj.h>
#include <platform/win32/records.h>

#include <cstdint>

// Pixel type codes; each is a single bit.
enum WATYPE : int {
    WA_1BIT = 1,
    WA_4BIT = 2,
    WA_8BIT = 4,
    WA_GRAY = 8,
    WA_RGB = 16,
    WA_16GRAY = 32,
    WA_48RGB = 64,
};

// Combination codes of the rectangle copy and of selection fragments: the result bit for source
// bit s and destination bit d is bit (2s + d) of the code.
enum BitOp : int {
    kBitOpKeep = 10,  // the destination
    kBitOpCopy = 12,  // the source
    kBitOpUnion = 14, // source or destination
};

// Bits per pixel of a pixel type code; 0 for a code that is not one of the seven. Inline, so every
// module that stores or converts rows uses the same rule without linking kvwa for it.
constexpr int WATypeBitsPerPixel(int type) {
    switch (type) {
    case WA_1BIT:
        return 1;
    case WA_4BIT:
        return 4;
    case WA_8BIT:
    case WA_GRAY:
        return 8;
    case WA_16GRAY:
        return 16;
    case WA_RGB:
        return 24;
    case WA_48RGB:
        return 48;
    default:
        return 0;
    }
}

struct WAINFO {
    int32_t type;
    int32_t width;
    int32_t height;
    int32_t planes;
    int32_t bitsPerPixel;
    int32_t bytesPerLine;
};
static_assert(sizeof(WAINFO) == 24);

namespace KvWA2000 {

class KVWA_API ReadWA : public RefObj {
public:
    class Access;

    ReadWA() = default;
    ReadWA(const ReadWA &) = default;
    ~ReadWA() override;
    ReadWA &operator=(const ReadWA &) { return *this; }

    virtual int GetType() const = 0;
    virtual int GetW() const = 0;
    virtual int GetH() const = 0;
    virtual int GetBPP() const = 0;
    virtual int GetBPLine() const = 0;
    virtual int GetPaletteSize() const = 0;
    virtual int GetBandSize() const = 0;
    virtual int GetXRes() const = 0;
    virtual int GetYRes() const = 0;
    virtual int GetPaletteEntries(unsigned short first, unsigned short count, PALETTEENTRY *out) const = 0;
    virtual CPtr<Access> GetReadAccess() const = 0;
    // No work area offers a DIB view: 0 and null.
    virtual int GetDIBNum() const;
    virtual BITMAPINFOHEADER *GetDIB(int band, POINT *origin) const;
    // Moves the image's unpinned pages to the most recently used end of the page list.
    virtual void MM_Using() const = 0;
    // Makes the image swappable (true) or not (false).
    virtual void MM_Enable(bool on) const = 0;

    WAINFO GetInfo() const;
    int GetInfo(WAINFO *info) const;
    void GetDPI(int *x, int *y) const;
    // Vertical resolution in the high 16 bits, horizontal in the low.
    uint32_t GetDPI() const;

    // Page memory manager controls, process-wide. A limit of 0 means no limit.
    static void MM_SetMemoryLimits(unsigned int limit);
    static void MM_EnableAll(bool on);
    static bool MM_IsAllEnabled();
    // Waits for the manager's event, then swaps out every page nobody is using.
    static void MM_FreePhysicalStorage();
    static void MM_OnTerminateThread();
    static int EnableSwapping(int);

protected:
    static void MM_DoEnable(const ReadWA *wa, bool on);
};

// A row and pixel cursor over one work area; it caches one band in one mode, so row addresses stay
// valid until it moves to another band, is asked to write a band it holds for reading, or is released.
class KVWA_API ReadWA::Access : public RefObj {
public:
    Access() = default;
    Access(const Access &) = default;
    ~Access() override;
    Access &operator=(const Access &) { return *this; }

    // Outside the image nothing is read or written; both answer 1 always.
    virtual int GetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2) const = 0;
    virtual int SetPixel(int x, int y, unsigned short c0, unsigned short c1, unsigned short c2) = 0;
    // Null outside the image. A writable row unshares its band first.
    virtual unsigned char *GetReadRow(int y) const = 0;
    virtual unsigned char *GetWriteRow(int y) = 0;
};

class KVWA_API ReadWriteWA : public ReadWA {
public:
    class Band;

    // Flags of GetBand.
    static constexpr unsigned short BAND_COPY = 1;
    static constexpr unsigned short BAND_WRITE_BACK = 2;

    ReadWriteWA() = default;
    ReadWriteWA(const ReadWriteWA &) = default;
    ~ReadWriteWA() override;
    ReadWriteWA &operator=(const ReadWriteWA &) { return *this; }

    // Each answers the previous value.
    virtual int SetXRes(int x) = 0;
    virtual int SetYRes(int y) = 0;
    // Only for 4-bit and 8-bit index images; answers the number of entries stored.
    virtual int SetPaletteEntries(unsigned short first, unsigned short count, const PALETTEENTRY *in) = 0;
    virtual Ptr<Access> GetAccess() = 0;
    // Rows first to first+count-1. Within one band and without BAND_COPY the block points into the
    // page; otherwise it is a copy, written back at release only with BAND_WRITE_BACK.
    virtual Ptr<Band> GetBand(int first, int count, unsigned short flags) = 0;

    void SetDPI(int x, int y, int *oldX, int *oldY);
    // Horizontal from the low 16 bits, vertical from the high; answers the previous pair packed alike.
    uint32_t SetDPI(uint32_t packed);

    // Copies a rectangle between images of the same type, clipped to both, combining 1-bit and
    // 8-bit pixels under a BitOp code. Answers 0 for an empty size or a type
    // mismatch, else 1.
    static int Copy(ReadWriteWA *dst, POINT dstPoint, const ReadWA *src, POINT srcPoint, int width,
                    int height, int code);
    static int Copy(ReadWriteWA &dst, POINT *dstPoint, const ReadWA &src, POINT *srcPoint, int width,
                    int height, int code);
};

class KVWA_API ReadWriteWA::Band : public RefObj {
public:
    Band() = default;
    Band(const Band &) = default;
    ~Band() override;
    Band &operator=(const Band &) { return *this; }

    // The first row; the others follow at the row stride.
    virtual unsigned char *GetAddress() const = 0;
};

// The rows of one band of a work area made with the BandRows constructor.
struct BandRows {
    int rows;
};

// The work area every module creates. Copies share their pages until one of them writes.
class KVWA_API WA : public ReadWriteWA {
public:
    // Types 2 and 4 take three 256-byte planes (red, green, blue); other types ignore the palette.
    WA(int type, int width, int height, const char *palette, bool addRef = true);
    WA(int type, int width, int height, const PALETTEENTRY *palette, bool addRef = true);
    WA(int type, int width, int height, std::nullptr_t = nullptr, bool addRef = true);
    // Without a palette, in bands of bandRows rows (1 to 256): a smaller band is a smaller unit
    // of sharing, so an edit of a few rows unshares only those bands of a copied image.
    WA(int type, int width, int height, BandRows bandRows, bool addRef = true);
    WA(const WA &source, bool addRef = true);
    ~WA() override;

    int GetType() const override;
    int GetW() const override;
    int GetH() const override;
    int GetBPP() const override;
    int GetBPLine() const override;
    int GetPaletteSize() const override;
    int GetBandSize() const override;
    int GetXRes() const override;
    int GetYRes() const override;
    int GetPaletteEntries(unsigned short first, unsigned short count, PALETTEENTRY *out) const override;
    CPtr<Access> GetReadAccess() const override;
    void MM_Using() const override;
    void MM_Enable(bool on) const override;
    int SetXRes(int x) override;
    int SetYRes(int y) override;
    int SetPaletteEntries(unsigned short first, unsigned short count, const PALETTEENTRY *in) override;
    Ptr<Access> GetAccess() override;
    Ptr<Band> GetBand(int first, int count, unsigned short flags) override;

    // The image is swappable exactly while it holds an enable lock and no disable lock.
    void MM_LockEnable() const;
    void MM_UnlockEnable() const;
    void MM_LockDisable() const;
    void MM_UnlockDisable() const;

protected:
    WA();

private:
    // Work areas are copied by construction only.
    WA &operator=(const WA &) { return *this; }
    void AdoptImplementation(ReadWriteWA *impl, bool addRef);

    Ptr<ReadWriteWA> impl_;
    mutable int32_t enableLocks_ = 0;
    mutable int32_t disableLocks_ = 0;
};

} // namespace KvWA2000

// The interface level of the library's flat exports.
extern "C" KVWA_API int WA_GetCompability();
