/*
 * Keeps a context's layers in a doubly linked list whose records are borrowed from a shared pool.
 * AddFront takes a record and links it; Remove unlinks it and gives it back. To change the order,
 * call Unlink and then one of the inserts, which keeps the record's id and pictures. The pool is
 * locked, the lists are not.
 */
#include "layers.h"

#include <memory>
#include <mutex>
#include <vector>

namespace kvblit {

namespace {

// Records are made 32 at a time and never freed before the module goes; a returned record goes
// to the front so it is the next one handed out.
class LayerPool {
public:
    Layer *Take() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) {
            blocks_.push_back(std::make_unique<Layer[]>(32));
            // Filled from the end so that element 0 is handed out first; ids rise the other way,
            // so the first block starts with id 32 and goes down to 1.
            for (int i = 31; i >= 0; --i) {
                blocks_.back()[i].id = ++lastId_;
                free_.push_back(&blocks_.back()[i]);
            }
        }
        Layer *layer = free_.back();
        free_.pop_back();
        return layer;
    }
    void Give(Layer *layer) {
        // The reset below clears every field, so the id is carried across it.
        const long id = layer->id;
        *layer = Layer();
        layer->id = id;
        std::lock_guard lock(mutex_);
        free_.push_back(layer);
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Layer[]>> blocks_;
    std::vector<Layer *> free_;
    long lastId_ = 0;
};

LayerPool &Pool() {
    static LayerPool pool;
    return pool;
}

} // namespace

LayerList::~LayerList() {
    while (first_)
        Remove(*first_);
}

Layer &LayerList::AddFront() {
    Layer *layer = Pool().Take();
    InsertFront(*layer);
    return *layer;
}

// layer must be in this list. Afterwards the reference names a blank pool record that another list
// may receive.
void LayerList::Remove(Layer &layer) {
    Unlink(layer);
    Pool().Give(&layer);
}

Layer *LayerList::Find(long id) const {
    for (Layer *l = first_; l; l = l->next)
        if (l->id == id)
            return l;
    return nullptr;
}

long LayerList::IndexOf(const Layer &layer) const {
    long i = 0;
    for (Layer *l = first_; l && l != &layer; l = l->next)
        ++i;
    // Equals count() for a layer that is not in this list.
    return i;
}

bool LayerList::AnyShown() const {
    for (Layer *l = first_; l; l = l->next)
        if (l->shown())
            return true;
    return false;
}

void LayerList::Unlink(Layer &layer) {
    (layer.prev ? layer.prev->next : first_) = layer.next;
    (layer.next ? layer.next->prev : last_) = layer.prev;
    layer.prev = layer.next = nullptr;
    --count_;
}

void LayerList::InsertFront(Layer &layer) {
    layer.prev = nullptr;
    layer.next = first_;
    (first_ ? first_->prev : last_) = &layer;
    first_ = &layer;
    ++count_;
}

void LayerList::InsertBack(Layer &layer) {
    layer.next = nullptr;
    layer.prev = last_;
    (last_ ? last_->next : first_) = &layer;
    last_ = &layer;
    ++count_;
}

// anchor must be in this list and layer in none.
void LayerList::InsertAfter(Layer &layer, Layer &anchor) {
    layer.prev = &anchor;
    layer.next = anchor.next;
    (anchor.next ? anchor.next->prev : last_) = &layer;
    anchor.next = &layer;
    ++count_;
}

} // namespace kvblit
