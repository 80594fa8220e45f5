/*
 * Extends the read cursor with a writable block of its own, so after SetXY it holds one block for
 * the read part and one for GetPtr. Copying, moving and releasing have to treat both.
 */
#include <kvxform/access.h>

#include <kvxform/exceptions.h>

KVXFACCESS::KVXFACCESS(KVXFPLANESITE &site) : KVXFREADACCESS(site) {}

KVXFACCESS::KVXFACCESS() = default;

KVXFACCESS::KVXFACCESS(const KVXFACCESS &other) : KVXFREADACCESS(other) {
    CopyFrom(other);
}

KVXFACCESS &KVXFACCESS::operator=(const KVXFACCESS &other) {
    if (this != &other) {
        // Drops the writable block while the plane it came from is still held; the base assignment
        // replaces that plane.
        ReleaseData();
        KVXFREADACCESS::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

// The writable block goes first, then what the read part holds.
KVXFACCESS::~KVXFACCESS() {
    ReleaseData();
}

void KVXFACCESS::CopyFrom(const KVXFACCESS &other) {
    x_ = other.x_;
    y_ = other.y_;
    // Cloned, so the two cursors never own the same block.
    if (other.data_) {
        KVXFPLANEDATA *copy = nullptr;
        other.data_->Clone(&copy);
        data_.reset(copy);
    }
}

void KVXFACCESS::SetPlane(int n) {
    if (PlaneValid() && GetPlane() == n)
        return;
    ReleaseData();
    KVXFREADACCESS::SetPlane(n);
}

void KVXFACCESS::SetXY(int x, int y) {
    // The read part moves first, then the writable block is replaced for the same point.
    KVXFREADACCESS::SetXY(x, y);
    if (data_ && x_ == x && y_ == y)
        return;
    ReleaseData();
    x_ = x;
    y_ = y;
    data_.reset(CurrPlane().GetData(x, y));
}

KVXFREADPLANEDATA *KVXFACCESS::GetDataToUse(int x, int y) {
    // The read part's block comes from GetData too, not from GetReadData.
    return CurrPlane().GetData(x, y);
}

unsigned char *KVXFACCESS::GetPtr() const {
    CheckData();
    return data_->GetPtr();
}

void KVXFACCESS::CheckData() const {
    if (!data_)
        throw xfbadparams();
}

void KVXFACCESS::ReleaseData() {
    data_.reset();
}
