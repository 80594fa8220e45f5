#pragma once
// The picture pages' undo and redo: two bounded stacks of pictures, newest first. A change pushes
// the picture it replaces and forgets every redo; the oldest entry falls off past the depth.
#include <lacewyn/document/archive/work_area_stream.h>

#include <deque>

namespace lacewyn {

class PictureHistory {
public:
    static constexpr int kDepth = 10;

    // Before a change: the picture it replaces becomes the newest undo entry.
    void PushChange(WAPtr replaced);
    // The picture to show after undoing or redoing, current taking the other stack's newest
    // place; null (nothing changed) when the stack is empty.
    WAPtr Undo(WAPtr current);
    WAPtr Redo(WAPtr current);
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }

private:
    static void PushBounded(std::deque<WAPtr> &stack, WAPtr picture);
    static WAPtr Exchange(std::deque<WAPtr> &from, std::deque<WAPtr> &to, WAPtr current);

    std::deque<WAPtr> undo_;
    std::deque<WAPtr> redo_;
};

} // namespace lacewyn
