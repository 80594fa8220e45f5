#pragma once
// Cursors over a plane site: a selected plane and the block around the current position. The
// stretcher uses them inside the library; they are not exported.
#include <kvxform/planes.h>
#include <memory>

class KVXFREADACCESS {
public:
    explicit KVXFREADACCESS(KVXFPLANESITE &site);
    KVXFREADACCESS();
    KVXFREADACCESS(const KVXFREADACCESS &other);
    KVXFREADACCESS &operator=(const KVXFREADACCESS &other);
    virtual ~KVXFREADACCESS();

    virtual void SetPlane(int n);
    virtual void SetXY(int x, int y);

    RECT GetExtent() const;
    const unsigned char *GetReadPtr() const;
    KVXFROWFMT GetPlaneFormat() const;
    int GetPlaneNum() const;
    int GetPlane() const { return planeNum_; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }

protected:
    bool PlaneValid() const { return plane_ != nullptr; }
    KVXFPLANE &CurrPlane() const;
    int CurrPlaneNum() const;
    void CheckPlane() const;
    void ReleasePlane();

private:
    // The block for (x, y); the writable cursor answers its writable block seen read-only.
    virtual KVXFREADPLANEDATA *GetDataToUse(int x, int y);
    void CheckData() const;
    void ReleaseData();
    void CopyFrom(const KVXFREADACCESS &other);

    KVXFPLANESITE *site_ = nullptr;
    std::unique_ptr<KVXFPLANE> plane_;
    std::unique_ptr<KVXFREADPLANEDATA> data_;
    int planeNum_ = -1;
    int x_ = 0;
    int y_ = 0;
};

class KVXFACCESS : public KVXFREADACCESS {
public:
    explicit KVXFACCESS(KVXFPLANESITE &site);
    KVXFACCESS();
    KVXFACCESS(const KVXFACCESS &other);
    KVXFACCESS &operator=(const KVXFACCESS &other);
    ~KVXFACCESS() override;

    void SetPlane(int n) override;
    void SetXY(int x, int y) override;

    unsigned char *GetPtr() const;

private:
    KVXFREADPLANEDATA *GetDataToUse(int x, int y) override;
    void CheckData() const;
    void ReleaseData();
    void CopyFrom(const KVXFACCESS &other);

    std::unique_ptr<KVXFPLANEDATA> data_;
    int x_ = 0;
    int y_ = 0;
};
