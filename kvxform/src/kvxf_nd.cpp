/*
 * Forwards class-level new and delete to the global operators.
 */
#include <kvxform/kvxf_nd.h>

#include <new>

void *Kvxf_nd::operator new(std::size_t size) {
    return ::operator new(size);
}

void Kvxf_nd::operator delete(void *p) noexcept {
    ::operator delete(p);
}
