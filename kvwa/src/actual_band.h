#pragma once
// Blocks of consecutive rows: a direct pointer into one band's page, or a private copy.
#include "actual_wa.h"

#include <memory>

namespace KvWA2000 {

// Rows inside one band: the page is held for writing for the block's lifetime.
class ActualBand1 final : public ReadWriteWA::Band {
public:
    // overwrite: the caller writes every byte of rows first to first+count-1 before reading them.
    ActualBand1(const ActualWA &wa, int first, int count, bool overwrite);
    unsigned char *GetAddress() const override { return address_; }

private:
    CPtr<ActualWA> wa_;
    HeldPage page_;
    unsigned char *address_;
};

// A private copy of the rows. With write-back the bands it covers are unshared and held when it is
// made, so a failure reaches the caller there and the write-back itself cannot fail.
class ActualBand2 final : public ReadWriteWA::Band {
public:
    ActualBand2(const ActualWA &wa, int first, int count, bool writeBack);
    ~ActualBand2() override;
    unsigned char *GetAddress() const override { return buffer_.get(); }

private:
    CPtr<ActualWA> wa_;
    const int first_;
    const int count_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::vector<HeldPage> writePages_;
};

} // namespace KvWA2000
