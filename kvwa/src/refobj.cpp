/*
 * Implements heap objects that carry their own atomic reference count; the Release that takes the
 * count from 1 to 0 deletes the object.
 */
#include <kvwa/refobj.h>

#include <cstdlib>
#include <new>

namespace KvWA2000 {

void *MemObj::operator new(std::size_t size) {
    // malloc(0) may return null, which would look like exhausted memory.
    void *p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void MemObj::operator delete(void *p) noexcept {
    std::free(p);
}

RefObj::RefObj() = default;

// The count belongs to an object's own holders, so copying and assignment leave it out.
RefObj::RefObj(const RefObj &) : MemObj() {}

RefObj::~RefObj() = default;

RefObj &RefObj::operator=(const RefObj &) {
    return *this;
}

void RefObj::AddRef() const {
    count_.fetch_add(1, std::memory_order_relaxed);
}

void RefObj::Lock() const {
    AddRef();
}

void RefObj::Release() const {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteUnreferenced();
}

void RefObj::Unlock() const {
    Release();
}

bool RefObj::IsShared() const {
    return count_.load(std::memory_order_acquire) > 1;
}

void RefObj::DeleteUnreferenced() const {
    delete this;
}

} // namespace KvWA2000
