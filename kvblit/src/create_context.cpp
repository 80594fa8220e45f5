/*
 * Picks the draw context class that suits the display and creates it, and supplies the
 * malloc-based allocation functions of Kvwb_nd.
 */
#include "device_contexts.h"
#include "option_rules.h"

#include <cstdlib>
#include <new>

void *Kvwb_nd::operator new(std::size_t size) {
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void Kvwb_nd::operator delete(void *p) noexcept {
    std::free(p);
}

KV_DRAWCONTEXT::~KV_DRAWCONTEXT() = default;

namespace kvblit {

// Running out of memory gives null; other exceptions pass through to the caller.
KV_DRAWCONTEXT *CreateDrawContextFor(const DisplayCaps &caps, KvWA2000::WA *image, KV_REDRAWNTF *target) {
    try {
        switch (ChooseContextKind(caps)) {
        case ContextKind::Svga:
            return new KV_SVGACONTEXT(image, target, caps);
        case ContextKind::Vga:
            return new KV_VGACONTEXT(image, target);
        case ContextKind::TrueColour:
            return new KV_TRCLRCONTEXT(image, target, caps.bitsPerPixel);
        }
    } catch (const std::bad_alloc &) {
    }
    return nullptr;
}

} // namespace kvblit

using namespace kvblit;

KV_DRAWCONTEXT *WACreateDrawContext(KvWA2000::WA *image, KV_REDRAWNTF *target) {
    return CreateDrawContextFor(LoadedDisplayCaps(), image, target);
}
