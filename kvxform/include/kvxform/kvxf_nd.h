#pragma once
// Allocation base of every plane interface: objects that another module creates and this library
// deletes (planes, blocks) go through one allocator.
#include <cstddef>
#include <kvxform/export.h>

class KVXFORM_API Kvxf_nd {
public:
    static void *operator new(std::size_t size);
    static void operator delete(void *p) noexcept;

protected:
    Kvxf_nd() = default;
    Kvxf_nd(const Kvxf_nd &) = default;
    // Assignment copies nothing: the base holds no state of the derived object.
    Kvxf_nd &operator=(const Kvxf_nd &) { return *this; }
    ~Kvxf_nd() = default;
};
