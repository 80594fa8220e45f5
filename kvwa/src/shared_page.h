#pragma once
// One band of one work area: a reference to the band's current page. Copies of a work area have
// their own SharedPages over the same pages; writing through one copies a shared page first.
#include "page.h"

#include <kvwa/refobj.h>

namespace KvWA2000 {

// A page held by an access or a band block: pinned, with its data address.
struct HeldPage {
    Ptr<Page> page;
    uint8_t *data = nullptr;
    bool forWrite = false;

    HeldPage() = default;
    HeldPage(HeldPage &&other) noexcept;
    HeldPage &operator=(HeldPage &&other) noexcept;
    ~HeldPage() { Reset(); }
    // Unpins the page and drops the write hold.
    void Reset();
};

class SharedPage final : public RefObj {
public:
    // Starts with one swap lock, so a new band is not swappable.
    explicit SharedPage(Ptr<Page> page);
    ~SharedPage() override;

    // A SharedPage for a copy of this band's work area: it shares the page, unless something holds
    // the page for writing, in which case the copy gets its own bytes at once.
    Ptr<SharedPage> CopyForNewImage();

    HeldPage AcquireRead();
    // Copies the page first when another work area shares it.
    HeldPage AcquireWrite();
    // The same for a caller that writes bytes from to to - 1 of the page before anything reads them.
    HeldPage AcquireToOverwrite(int64_t from, int64_t to);

    void SwapLock();
    // Never goes below 0, so a surplus unlock cannot unpin a page it did not pin.
    void SwapUnlock();
    void MarkUsed();

    // The current page, for tests.
    Ptr<Page> CurrentPage();

private:
    static Ptr<Page> CopyPage(Page &source);
    // from < 0: no bytes are promised.
    HeldPage AcquireForWriting(int64_t from, int64_t to);
    void Refer(Ptr<Page> page);

    int32_t swapLocks_ = 0;
    Ptr<Page> page_;
};

} // namespace KvWA2000
