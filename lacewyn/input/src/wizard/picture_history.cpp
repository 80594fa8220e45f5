/*
 * Keeps bounded undo and redo stacks of pictures, newest at the front; stepping either way moves
 * the current picture onto the opposite stack.
 */
#include <lacewyn/input/picture_history.h>

#include <utility>

namespace lacewyn {

void PictureHistory::PushBounded(std::deque<WAPtr> &stack, WAPtr picture) {
    stack.push_front(std::move(picture));
    // Past kDepth the oldest picture falls off the back.
    if (stack.size() > kDepth)
        stack.pop_back();
}

WAPtr PictureHistory::Exchange(std::deque<WAPtr> &from, std::deque<WAPtr> &to, WAPtr current) {
    // With nothing to step to, the result is null and neither stack changes.
    if (from.empty())
        return {};
    WAPtr shown = std::move(from.front());
    from.pop_front();
    PushBounded(to, std::move(current));
    return shown;
}

void PictureHistory::PushChange(WAPtr replaced) {
    redo_.clear();
    PushBounded(undo_, std::move(replaced));
}

WAPtr PictureHistory::Undo(WAPtr current) {
    return Exchange(undo_, redo_, std::move(current));
}

WAPtr PictureHistory::Redo(WAPtr current) {
    return Exchange(redo_, undo_, std::move(current));
}

void PictureHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

} // namespace lacewyn
