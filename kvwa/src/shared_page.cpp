/*
 * Implements copy-on-write for bands and the pins that keep a page's address valid. Each
 * SharedPage counts itself in its page's sharers; a write request on a page with more than one
 * sharer first moves this SharedPage to a private copy. Acquiring returns a HeldPage, whose Reset
 * gives back the pin and any write hold. The SharedPage operations run under ObjectMutex.
 */
#include "shared_page.h"

#include "memory_manager.h"

#include <cstring>

namespace KvWA2000 {

HeldPage::HeldPage(HeldPage &&other) noexcept
    : page(std::move(other.page)), data(other.data), forWrite(other.forWrite) {
    // The pin travels with page: the source must end up without one, or its destructor would unpin
    // a second time.
    other.data = nullptr;
}

HeldPage &HeldPage::operator=(HeldPage &&other) noexcept {
    if (this != &other) {
        // The page held so far has to give back its own pin before the members are overwritten.
        Reset();
        page = std::move(other.page);
        data = other.data;
        forWrite = other.forWrite;
        other.data = nullptr;
    }
    return *this;
}

void HeldPage::Reset() {
    if (page) {
        // The counters are settled while this reference still keeps the page alive.
        if (forWrite)
            --page->writeHolders;
        MemoryManager::Instance().Unpin(*page);
        page = nullptr;
    }
    data = nullptr;
}

SharedPage::SharedPage(Ptr<Page> page) {
    // SwapLock pins page_, so the page must be set first.
    Refer(std::move(page));
    SwapLock();
}

SharedPage::~SharedPage() {
    // However many swap locks are open, they share a single pin, so one Unpin settles them.
    if (swapLocks_ > 0)
        MemoryManager::Instance().Unpin(*page_);
    --page_->sharers;
}

void SharedPage::Refer(Ptr<Page> page) {
    ++page->sharers;
    if (page_)
        --page_->sharers;
    page_ = std::move(page);
}

Ptr<Page> SharedPage::CopyPage(Page &source) {
    MemoryManager &manager = MemoryManager::Instance();
    Ptr<Page> copy(new Page(source.Size()));
    if (!source.data && !source.ownsSlots)
        return copy; // never touched: the copy reads as zeros as well
    HeldPage dst;
    // The page is stored only after the acquire returns; should that throw, Reset finds no page
    // and unpins nothing.
    dst.data = manager.AcquireToOverwrite(*copy, 0, copy->Size());
    dst.page = copy;
    HeldPage src;
    src.data = manager.Acquire(source, false);
    src.page = &source;
    std::memcpy(dst.data, src.data, static_cast<size_t>(source.Size()));
    return copy;
}

Ptr<SharedPage> SharedPage::CopyForNewImage() {
    std::lock_guard lock(ObjectMutex());
    // A writer already has the raw address, so its later stores could not trigger a copy and would
    // show up in both images.
    Ptr<Page> page = page_->writeHolders > 0 ? CopyPage(*page_) : page_;
    return Ptr<SharedPage>(new SharedPage(std::move(page)));
}

HeldPage SharedPage::AcquireRead() {
    std::lock_guard lock(ObjectMutex());
    HeldPage held;
    held.data = MemoryManager::Instance().Acquire(*page_, false);
    held.page = page_;
    return held;
}

HeldPage SharedPage::AcquireWrite() {
    return AcquireForWriting(-1, -1);
}

HeldPage SharedPage::AcquireToOverwrite(int64_t from, int64_t to) {
    return AcquireForWriting(from, to);
}

HeldPage SharedPage::AcquireForWriting(int64_t from, int64_t to) {
    std::lock_guard lock(ObjectMutex());
    MemoryManager &manager = MemoryManager::Instance();
    if (page_->sharers > 1) {
        Ptr<Page> copy = CopyPage(*page_);
        if (swapLocks_ > 0) {
            // The swap-lock pin follows the band to its new page, while swapLocks_ itself stays
            // the same.
            manager.Pin(*copy);
            manager.Unpin(*page_);
        }
        Refer(std::move(copy));
    }
    HeldPage held;
    held.data = from < 0 ? manager.Acquire(*page_, true) : manager.AcquireToOverwrite(*page_, from, to);
    held.page = page_;
    held.forWrite = true;
    // Balanced by HeldPage::Reset, which looks at forWrite.
    ++page_->writeHolders;
    return held;
}

void SharedPage::SwapLock() {
    std::lock_guard lock(ObjectMutex());
    // Only the change from 0 to 1 pins; nested locks just count.
    if (swapLocks_++ == 0)
        MemoryManager::Instance().Pin(*page_);
}

void SharedPage::SwapUnlock() {
    std::lock_guard lock(ObjectMutex());
    if (swapLocks_ > 0 && --swapLocks_ == 0)
        MemoryManager::Instance().Unpin(*page_);
}

void SharedPage::MarkUsed() {
    std::lock_guard lock(ObjectMutex());
    MemoryManager::Instance().MarkUsed(*page_);
}

Ptr<Page> SharedPage::CurrentPage() {
    std::lock_guard lock(ObjectMutex());
    return page_;
}

} // namespace KvWA2000
