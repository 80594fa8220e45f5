// Selection handlers the host makes: the host calls the library's adapters with the handler and
// a block; each adapter calls the caller's callback with the site and the caller's user data.
#include <kvapi.h>

#include <new>

namespace {

struct HandlerBlock {
    KV_SELHANDLERDESC descriptor;
    KV_SITE *site;
};

HandlerBlock &BlockOf(void *block) {
    return *static_cast<HandlerBlock *>(block);
}

intptr_t AdapterA(void *, intptr_t value, void *block, intptr_t second, intptr_t third) {
    const HandlerBlock &b = BlockOf(block);
    return b.descriptor.a ? b.descriptor.a(b.site, value, b.descriptor.userData, second, third) : 0;
}

intptr_t AdapterB(void *, intptr_t value, void *block, intptr_t second) {
    const HandlerBlock &b = BlockOf(block);
    return b.descriptor.b ? b.descriptor.b(b.site, value, b.descriptor.userData, second) : 0;
}

intptr_t AdapterC(void *, intptr_t value, void *block) {
    const HandlerBlock &b = BlockOf(block);
    return b.descriptor.c ? b.descriptor.c(b.site, value, b.descriptor.userData) : 0;
}

// The host's last call for the handler: the block goes with it.
intptr_t AdapterD(void *, intptr_t value, void *block) {
    HandlerBlock *b = &BlockOf(block);
    const intptr_t answer = b->descriptor.d ? b->descriptor.d(b->site, value, b->descriptor.userData) : 0;
    delete b;
    return answer;
}

} // namespace

extern "C" {

KVAPI_API void *VXCreateSelHandler(KV_SITE *site, const KV_SELHANDLERDESC *descriptor) {
    auto *block = new (std::nothrow) HandlerBlock{*descriptor, site};
    if (!block)
        return nullptr;
    const KV_SELHANDLERREC record{descriptor->window, &AdapterA, &AdapterB, &AdapterC, &AdapterD, block};
    return site->selHandler->table->CreateSelHandler(site->selHandler, &record);
}
}
