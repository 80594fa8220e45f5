#pragma once
// The abstract image that the stretcher reads and writes: a site of planes, each handing out
// blocks of pixels around a requested pixel.
#include <cstdint>
#include <kvxform/export.h>
#include <kvxform/kvxf_nd.h>
#include <platform/win32/records.h>

struct KVXFORM_API KVXFROWFMT {
    int32_t components;
    int32_t bytesPerComponent;
    int32_t bytesPerPixel;

    bool IsFormatValid() const;
    friend bool operator==(const KVXFROWFMT &, const KVXFROWFMT &) = default;
};

// A block's pixels lie row after row, (extent right - extent left) pixels of the plane's stride
// each, with no padding between rows.
class KVXFORM_API KVXFREADPLANEDATA : public Kvxf_nd {
public:
    virtual ~KVXFREADPLANEDATA() = default;
    virtual RECT GetExtent() = 0;
    virtual const unsigned char *GetReadPtr() = 0;
    virtual void Clone(KVXFREADPLANEDATA **out) = 0;
};

class KVXFORM_API KVXFPLANEDATA : public virtual KVXFREADPLANEDATA {
public:
    using KVXFREADPLANEDATA::Clone;
    virtual unsigned char *GetPtr() = 0;
    virtual void Clone(KVXFPLANEDATA **out) = 0;
};

class KVXFORM_API KVXFPLANE : public Kvxf_nd {
public:
    virtual ~KVXFPLANE() = default;
    virtual KVXFROWFMT GetFormat() = 0;
    // A new block holding pixel (x, y), owned by the caller.
    virtual KVXFREADPLANEDATA *GetReadData(int x, int y) = 0;
    // A new writable block holding pixel (x, y), or null when the plane cannot be written.
    virtual KVXFPLANEDATA *GetData(int x, int y) = 0;
    virtual KVXFPLANE *Clone() = 0;
};

class KVXFORM_API KVXFPLANESITE : public Kvxf_nd {
public:
    virtual ~KVXFPLANESITE() = default;
    virtual int GetPlaneNum() = 0;
    // A new plane object for plane n, owned by the caller.
    virtual KVXFPLANE *GetPlane(int n) = 0;
};

// Accepted by the stretcher and never polled: the stretch does not stop part way.
class KVXFORM_API KV_ABORT : public Kvxf_nd {
public:
    virtual ~KV_ABORT() = default;
    virtual int IsAborted() = 0;
};

static_assert(sizeof(KVXFROWFMT) == 12);
