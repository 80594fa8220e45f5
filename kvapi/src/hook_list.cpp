/*
 * Keeps a doubly linked chain of hooks and walks it from the newest, moving a shared cursor that
 * Offer and PassOn save and restore around Dispatch. Because the cursor marks the node being
 * called, PassOn can resume after it from inside a callback. A node is freed only when it is
 * marked removed and its in-use count is 0, so whichever of Install, Remove or Dispatch makes the
 * last call does the freeing.
 */
#include "hook_list.h"

#include <platform/module/module.h>

#include <new>

namespace kvapi {
namespace {

constexpr int kAnswerPassOn = 2;

} // namespace

bool HookList::Contains(const KV_HOOKNODE *node) const {
    for (const KV_HOOKNODE *at = first_; at; at = at->next)
        if (at == node)
            return true;
    return false;
}

void HookList::Notify(KV_HOOKNODE *node, uint32_t message) {
    KV_MSG event{};
    event.message = message;
    event.lParam = reinterpret_cast<intptr_t>(node);
    uint32_t answer = 0;
    KV_HOOKNODE *saved = cursor_;
    // With no cursor, a PassOn made from inside this notice answers 0 instead of continuing an
    // unrelated dispatch.
    cursor_ = nullptr;
    ++node->inUse;
    node->callback(site_, &event, node->userData, &answer);
    --node->inUse;
    cursor_ = saved;
}

void HookList::Free(KV_HOOKNODE *node) {
    platform::FreeModule(node->module);
    if (node->previous)
        node->previous->next = node->next;
    else
        first_ = node->next;
    if (node->next)
        node->next->previous = node->previous;
    delete node;
}

KV_HOOKNODE *HookList::Install(const KV_HOOK *hook) {
    if (!hook || !hook->callback)
        return nullptr;
    auto *node = new (std::nothrow) KV_HOOKNODE{};
    if (!node)
        return nullptr;
    node->callback = hook->callback;
    node->userData = hook->userData;
    node->mask = static_cast<uint16_t>(hook->mask);
    node->next = first_;
    if (first_)
        first_->previous = node;
    first_ = node;
    // A second load by file name keeps the callback's code mapped while the hook exists.
    if (hook->module)
        node->module = platform::LoadModule(platform::ModuleFileName(hook->module));
    Notify(node, kKvHookInstalled);
    // A callback that removes itself during its install notice is still in use then, so Remove
    // only marks it and the freeing falls to this point.
    if (node->removed && node->inUse == 0) {
        Free(node);
        return nullptr;
    }
    return node;
}

bool HookList::Remove(KV_HOOKNODE *node) {
    // A node already marked removed is being removed: it hears 1225 once, and a removal from
    // inside its own 1225 does not recurse.
    if (!node || !Contains(node))
        return false;
    if (node->removed)
        return true;
    node->removed = 1;
    Notify(node, kKvHookRemoved);
    if (node->inUse == 0)
        Free(node);
    return true;
}

int HookList::Dispatch(const KV_MSG *event, uint16_t hookClass, uint32_t *answer) {
    // The callbacks of one walk share this word, so a later hook sees what an earlier one left in
    // it. The caller's answer is written only when a hook stops the walk.
    uint32_t word = hookClass;
    for (;;) {
        // The successor is read after the previous callback has returned, so changes that callback
        // made to the chain are respected.
        KV_HOOKNODE *node = cursor_ ? cursor_->next : first_;
        cursor_ = node;
        if (!node)
            return 0;
        if (!(node->mask & hookClass) || node->removed)
            continue;
        ++node->inUse;
        const int result = node->callback(site_, event, node->userData, &word);
        --node->inUse;
        // A node with kKvHookPassOn that returns 2 lets the walk go on. Without that bit, 2 stops
        // it and gives 1, and a return of 0 also stops it and gives 0.
        const bool stop = !((node->mask & kKvHookPassOn) && result == kAnswerPassOn);
        if (node->removed && node->inUse == 0) {
            // The walk goes on from the node before it; from the start when it was first.
            cursor_ = node->previous;
            Free(node);
        }
        if (stop) {
            if (answer)
                *answer = word;
            return result != 0;
        }
    }
}

int HookList::Offer(const KV_MSG *event, uint16_t hookClass, uint32_t *answer) {
    KV_HOOKNODE *savedCursor = cursor_;
    const uint16_t savedClass = class_;
    cursor_ = nullptr;
    class_ = hookClass;
    const int result = Dispatch(event, hookClass, answer);
    cursor_ = savedCursor;
    class_ = savedClass;
    return result;
}

int HookList::PassOn(const KV_MSG *event, uint32_t *answer) {
    if (!cursor_)
        return 0;
    // Dispatch moves the cursor to a later node or to null; the outer walk needs it back on the
    // calling node to find the right successor.
    KV_HOOKNODE *saved = cursor_;
    const int result = Dispatch(event, class_, answer);
    cursor_ = saved;
    return result;
}

} // namespace kvapi
