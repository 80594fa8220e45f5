#pragma once
// The site's hook chain: nodes newest first, offered events in turn. Re-entrancy (a hook that
// removes itself, or dispatches again from inside its callback) is handled by in-use counts, a
// removed flag and the saved cursor.
#include <kvapi.h>

namespace kvapi {

class HookList {
public:
    explicit HookList(KV_SITE *site) : site_(site) {}
    // Installed nodes are not visited: every installer removes its own hook.
    ~HookList() = default;
    HookList(const HookList &) = delete;
    HookList &operator=(const HookList &) = delete;

    KV_HOOKNODE *Install(const KV_HOOK *hook);
    // Answers whether the node was in the chain.
    bool Remove(KV_HOOKNODE *node);
    // Offers the event from the first node with the class; restores the running dispatch after.
    int Offer(const KV_MSG *event, uint16_t hookClass, uint32_t *answer);
    // Offers the event to the nodes after the one being called; 0 outside a dispatch.
    int PassOn(const KV_MSG *event, uint32_t *answer);

private:
    bool Contains(const KV_HOOKNODE *node) const;
    // Calls the callback with message 1224 or 1225, outside any dispatch.
    void Notify(KV_HOOKNODE *node, uint32_t message);
    int Dispatch(const KV_MSG *event, uint16_t hookClass, uint32_t *answer);
    void Free(KV_HOOKNODE *node);

    KV_SITE *site_;
    KV_HOOKNODE *first_ = nullptr;
    KV_HOOKNODE *cursor_ = nullptr;
    uint16_t class_ = 0;
};

} // namespace kvapi
