#pragma once
// Work-area creation for the picture routines: a size the library refuses or memory it cannot
// find answers null instead of throwing, so every routine has one failure path.
#include <memory>
#include <new>
#include <utility>

#include <kvwa/kvwa.h>

// A new work area whose single reference belongs to the caller, or null. The arguments are those
// of a KvWA2000::WA constructor without the reference flag.
template <typename... Args> KvWA2000::WA *NewWorkArea(Args &&...args) noexcept {
    try {
        return new KvWA2000::WA(std::forward<Args>(args)..., true);
    } catch (const KvWA2000::BadParams &) {
    } catch (const KvWA2000::OutOfMemory &) {
    } catch (const std::bad_alloc &) {
    }
    return nullptr;
}

struct ReleaseWorkArea {
    void operator()(const KvWA2000::RefObj *object) const { object->Release(); }
};
// Holds the caller's reference of a new work area until it is handed on with release().
using OwnedWorkArea = std::unique_ptr<KvWA2000::WA, ReleaseWorkArea>;
