#pragma once
// Small value wrappers over work-area accesses and bands for code that wants no smart pointers.
#include <kvwa/export.h>
#include <kvwa/work_area.h>

// A read access always, and a write access when writable.
class KVWA_API WAPIX {
public:
    WAPIX(KvWA2000::ReadWriteWA *wa, int writable);
    WAPIX(const WAPIX &);
    WAPIX(WAPIX &&) noexcept;
    WAPIX &operator=(const WAPIX &);
    WAPIX &operator=(WAPIX &&) noexcept;
    ~WAPIX();

    // The writable row when the wrapper is writable, else the read-only row.
    unsigned char *GetAccessToRow(int y);
    int GetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2) const;
    // Needs a writable wrapper; throws BadParams otherwise.
    int SetPixel(int x, int y, unsigned short c0, unsigned short c1, unsigned short c2);

private:
    int writable_;
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> read_;
    // Declared after read_, so it is released first.
    KvWA2000::Ptr<KvWA2000::ReadWA::Access> write_;
};

class KVWA_API WABAND {
public:
    WABAND(KvWA2000::ReadWriteWA *wa, int first, int count, unsigned short flags);
    WABAND(const WABAND &);
    WABAND(WABAND &&) noexcept;
    WABAND &operator=(const WABAND &);
    WABAND &operator=(WABAND &&) noexcept;
    ~WABAND();

    unsigned char *GetAddress() const;

private:
    KvWA2000::Ptr<KvWA2000::ReadWriteWA::Band> band_;
};

class KVWA_API WADIB {
public:
    // A null work area throws BadParams.
    explicit WADIB(KvWA2000::ReadWA *wa);
    WADIB(const WADIB &);
    WADIB(WADIB &&) noexcept;
    WADIB &operator=(const WADIB &);
    WADIB &operator=(WADIB &&) noexcept;
    ~WADIB();

    BITMAPINFOHEADER *SetDIB(int band, int, POINT &origin);
    int GetDIBNum();
    static int GetDIBNum(KvWA2000::WA *wa);

private:
    KvWA2000::CPtr<KvWA2000::ReadWA> wa_;
};
