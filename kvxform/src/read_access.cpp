/*
 * Implements a cursor that reads a site's pixels block by block: SetPlane fetches a plane, SetXY
 * fetches the block holding a point, and GetExtent and GetReadPtr then answer from that block. The
 * cursor owns its plane and block but only points to the site, which must outlive it. Calls made
 * before the plane or block they need exists throw xfbadparams.
 */
#include <kvxform/access.h>

#include <kvxform/exceptions.h>

KVXFREADACCESS::KVXFREADACCESS(KVXFPLANESITE &site) : site_(&site) {}

KVXFREADACCESS::KVXFREADACCESS() = default;

KVXFREADACCESS::KVXFREADACCESS(const KVXFREADACCESS &other) {
    CopyFrom(other);
}

KVXFREADACCESS &KVXFREADACCESS::operator=(const KVXFREADACCESS &other) {
    // Without this test, self-assignment would release the plane and block it is about to clone.
    if (this != &other) {
        ReleasePlane();
        CopyFrom(other);
    }
    return *this;
}

KVXFREADACCESS::~KVXFREADACCESS() = default;

// Expects plane_ and data_ to be empty, because it leaves them alone where other has none;
// assignment therefore releases first.
void KVXFREADACCESS::CopyFrom(const KVXFREADACCESS &other) {
    site_ = other.site_;
    planeNum_ = other.planeNum_;
    x_ = other.x_;
    y_ = other.y_;
    if (other.plane_)
        plane_.reset(other.plane_->Clone());
    if (other.data_) {
        KVXFREADPLANEDATA *copy = nullptr;
        other.data_->Clone(&copy);
        data_.reset(copy);
    }
}

void KVXFREADACCESS::SetPlane(int n) {
    // Selecting the current plane again keeps the block as well.
    if (plane_ && planeNum_ == n)
        return;
    ReleasePlane();
    planeNum_ = n;
    if (!site_)
        throw xfbadparams();
    plane_.reset(site_->GetPlane(n));
}

void KVXFREADACCESS::SetXY(int x, int y) {
    // Only the very same point reuses the block; another point inside its extent fetches anew.
    if (data_ && x_ == x && y_ == y)
        return;
    ReleaseData();
    x_ = x;
    y_ = y;
    data_.reset(GetDataToUse(x, y));
}

KVXFREADPLANEDATA *KVXFREADACCESS::GetDataToUse(int x, int y) {
    return CurrPlane().GetReadData(x, y);
}

RECT KVXFREADACCESS::GetExtent() const {
    CheckData();
    return data_->GetExtent();
}

const unsigned char *KVXFREADACCESS::GetReadPtr() const {
    CheckData();
    return data_->GetReadPtr();
}

KVXFROWFMT KVXFREADACCESS::GetPlaneFormat() const {
    return CurrPlane().GetFormat();
}

int KVXFREADACCESS::GetPlaneNum() const {
    if (!site_)
        throw xfbadparams();
    return site_->GetPlaneNum();
}

KVXFPLANE &KVXFREADACCESS::CurrPlane() const {
    CheckPlane();
    return *plane_;
}

int KVXFREADACCESS::CurrPlaneNum() const {
    CheckPlane();
    return planeNum_;
}

void KVXFREADACCESS::CheckPlane() const {
    if (!plane_)
        throw xfbadparams();
}

void KVXFREADACCESS::CheckData() const {
    if (!data_)
        throw xfbadparams();
}

void KVXFREADACCESS::ReleaseData() {
    data_.reset();
}

void KVXFREADACCESS::ReleasePlane() {
    // The block goes before the plane it came from.
    ReleaseData();
    plane_.reset();
}
