#pragma once
// TWAIN's global memory handles: a block that knows its own size, allocated and freed with one
// malloc shared by the program and the source manager.
#include <platform/twain/twain.h>

#include <cstdlib>
#include <cstring>

namespace platform {

struct TwHandleHead {
    size_t size;
    size_t pad; // keeps the data 16-byte aligned
};

// Zero-filled; null when the memory is not there.
inline TW_HANDLE TwHandleAlloc(size_t size) {
    if (size > SIZE_MAX - sizeof(TwHandleHead))
        return nullptr;
    auto *head = static_cast<TwHandleHead *>(std::calloc(1, sizeof(TwHandleHead) + size));
    if (!head)
        return nullptr;
    head->size = size;
    return head;
}

inline void *TwHandleLock(TW_HANDLE handle) {
    return handle ? static_cast<TwHandleHead *>(handle) + 1 : nullptr;
}

inline size_t TwHandleSize(TW_HANDLE handle) {
    return handle ? static_cast<const TwHandleHead *>(handle)->size : 0;
}

inline void TwHandleFree(TW_HANDLE handle) {
    std::free(handle);
}

} // namespace platform
