#pragma once
// Work-area creation for the picture routines: a size the library refuses or memory it cannot
// find answers null instead of throwing, so every routine has one failure path.
#include <memory>
#include <new>
#include <utility>

#include <kvwa/kvwa.h>

namespace lacewyn {

struct ReleaseWorkArea {
    void operator()(const KvWA2000::RefObj *object) const { object->Release(); }
};
// Holds the one reference of a new work area: dropping it frees the work area, release() hands
// the reference on.
using OwnedWorkArea = std::unique_ptr<KvWA2000::WA, ReleaseWorkArea>;

// A new work area, or null. The arguments are those of a KvWA2000::WA constructor without the
// reference flag.
template <typename... Args> OwnedWorkArea NewWorkArea(Args &&...args) noexcept {
    try {
        return OwnedWorkArea(new KvWA2000::WA(std::forward<Args>(args)..., true));
    } catch (const KvWA2000::BadParams &) {
    } catch (const KvWA2000::OutOfMemory &) {
    } catch (const std::bad_alloc &) {
    }
    return nullptr;
}

} // namespace lacewyn
