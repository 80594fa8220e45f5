/*
 * Thin value wrappers over an image's accesses, bands and DIB headers. The constructors turn a
 * null image into BadParams, while most later calls answer null or 0 when their handle is empty.
 * WAPIX holds a read access and, if asked, a write access, and picks between them per call.
 */
#include <kvwa/wa_wrappers.h>

using namespace KvWA2000;

WAPIX::WAPIX(ReadWriteWA *wa, int writable) : writable_(writable) {
    if (!wa)
        throw BadParams();
    read_ = wa->GetReadAccess();
    if (writable)
        write_ = wa->GetAccess();
}

WAPIX::WAPIX(const WAPIX &) = default;
WAPIX::WAPIX(WAPIX &&) noexcept = default;
WAPIX &WAPIX::operator=(const WAPIX &) = default;
WAPIX &WAPIX::operator=(WAPIX &&) noexcept = default;
WAPIX::~WAPIX() = default;

// A writable wrapper takes the write path even if the caller only reads the row; a read-only one
// hands out the read row.
unsigned char *WAPIX::GetAccessToRow(int y) {
    if (writable_ && write_)
        return write_->GetWriteRow(y);
    return read_ ? read_->GetReadRow(y) : nullptr;
}

int WAPIX::GetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2) const {
    return read_ ? read_->GetPixel(x, y, c0, c1, c2) : 0;
}

// Throws on a wrapper made without writable, where GetPixel would answer 0 for a lacking access.
int WAPIX::SetPixel(int x, int y, unsigned short c0, unsigned short c1, unsigned short c2) {
    if (!write_)
        throw BadParams();
    return write_->SetPixel(x, y, c0, c1, c2);
}

WABAND::WABAND(ReadWriteWA *wa, int first, int count, unsigned short flags) {
    if (!wa)
        throw BadParams();
    band_ = wa->GetBand(first, count, flags);
}

WABAND::WABAND(const WABAND &) = default;
WABAND::WABAND(WABAND &&) noexcept = default;
WABAND &WABAND::operator=(const WABAND &) = default;
WABAND &WABAND::operator=(WABAND &&) noexcept = default;
WABAND::~WABAND() = default;

unsigned char *WABAND::GetAddress() const {
    return band_ ? band_->GetAddress() : nullptr;
}

WADIB::WADIB(ReadWA *wa) : wa_(wa) {
    if (!wa)
        throw BadParams();
}

WADIB::WADIB(const WADIB &) = default;
WADIB::WADIB(WADIB &&) noexcept = default;
WADIB &WADIB::operator=(const WADIB &) = default;
WADIB &WADIB::operator=(WADIB &&) noexcept = default;
WADIB::~WADIB() = default;

BITMAPINFOHEADER *WADIB::SetDIB(int band, int, POINT &origin) {
    return wa_ ? wa_->GetDIB(band, &origin) : nullptr;
}

int WADIB::GetDIBNum() {
    return wa_ ? wa_->GetDIBNum() : 0;
}

// Works on the image passed in, not on wa_, and answers 0 for null.
int WADIB::GetDIBNum(WA *wa) {
    return wa ? wa->GetDIBNum() : 0;
}
