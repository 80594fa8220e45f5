// The hook exports: each reaches the site's hook chain and answers 0 without one.
#include "site_private.h"

using namespace kvapi;

extern "C" {

KVAPI_API KV_HOOKNODE *VXSetVXHook(KV_SITE *site, const KV_HOOK *hook) {
    HookList *hooks = HooksOf(site);
    // Null means no chain, a hook that Install refused, or one that removed itself during its
    // install notice.
    return hooks ? hooks->Install(hook) : nullptr;
}

KVAPI_API void VXRemoveVXHook(KV_SITE *site, KV_HOOKNODE *node) {
    if (HookList *hooks = HooksOf(site))
        hooks->Remove(node);
}

KVAPI_API int VXIsSomethingInterest(KV_SITE *site, const KV_MSG *event, uint32_t hookClass,
                                    uint32_t *answer) {
    HookList *hooks = HooksOf(site);
    // The class is cut to the 16 bits of a node's mask: 0x11001 is offered as 0x1001.
    return hooks ? hooks->Offer(event, static_cast<uint16_t>(hookClass), answer) : 0;
}

KVAPI_API int VXDefVXHookProc(KV_SITE *site, const KV_MSG *event, uint32_t *answer) {
    HookList *hooks = HooksOf(site);
    return hooks ? hooks->PassOn(event, answer) : 0;
}
}
