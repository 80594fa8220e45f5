#pragma once
// The layers of a context: a list, top layer first, of pictures composited over the work area.
// Records come from a module-wide free list and keep their id for life, so a deleted layer's id
// is handed out again by the next AddLayer.
#include <kvwa/kvwa.h>
#include <kvxform/kvxform.h>

namespace kvblit {

struct Layer {
    long id = 0;
    Layer *prev = nullptr;
    Layer *next = nullptr;
    KvWA2000::Ptr<KvWA2000::WA> image;
    KvWA2000::Ptr<KvWA2000::WA> mask;
    RECT extent{0, 0, 0, 0};
    // Context work-area coordinates to layer image coordinates.
    KVXFORM xf;
    // Opaque caller value; non-null shows the layer.
    KvWA2000::ReadWriteWA *overlay = nullptr;

    bool shown() const { return overlay != nullptr; }
};

class LayerList {
public:
    LayerList() = default;
    LayerList(const LayerList &) = delete;
    LayerList &operator=(const LayerList &) = delete;
    ~LayerList();

    // A record from the free list, placed at the front.
    Layer &AddFront();
    void Remove(Layer &layer);
    Layer *Find(long id) const;
    Layer *first() const { return first_; }
    Layer *last() const { return last_; }
    long count() const { return count_; }
    long IndexOf(const Layer &layer) const;
    bool AnyShown() const;
    void Unlink(Layer &layer);
    void InsertFront(Layer &layer);
    void InsertBack(Layer &layer);
    void InsertAfter(Layer &layer, Layer &anchor);

private:
    Layer *first_ = nullptr;
    Layer *last_ = nullptr;
    long count_ = 0;
};

} // namespace kvblit
