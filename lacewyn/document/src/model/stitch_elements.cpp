/*
 * Holds the chart's back stitches and French knots in owning arrays, which find equal elements by
 * a geometric key and read or write themselves as tagged records. Adding at a place already taken
 * updates the stored element and returns its index instead of growing the array. Loading and
 * storing share one template, and the order of fields in each Serialize is the file layout, so it
 * has to be the same in both directions.
 */
#include <lacewyn/document/model/stitch_elements.h>

#include <platform/archive/archive.h>

#include <string>
#include <tuple>

namespace lacewyn {

template <typename Element> Element &ElementArray<Element>::At(int index) {
    touched_ = true; // the caller may move the element
    return const_cast<Element &>(static_cast<const ElementArray &>(*this).At(index));
}

template <typename Element> const Element &ElementArray<Element>::At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        throw InvalidArgument("element index " + std::to_string(index) + " outside the array");
    return *items_[static_cast<size_t>(index)];
}

template <typename Element> void ElementArray<Element>::RemoveAt(int index) {
    // Throws on a bad index before erase can see it, and marks the array as touched.
    At(index);
    items_.erase(items_.begin() + index);
}

// The member templates are defined in this source, so an element type needs a line here to link.
template class ElementArray<CBackStitch>;
template class ElementArray<CFrenchKnot>;

void CBackStitch::Serialize(Archive &archive, BackStitchForm form) {
    if (archive.IsStoring()) {
        // Storing ignores form: all six fields are written.
        for (int32_t value : {x1, y1, x2, y2, floss, thickness})
            archive.WriteInt32(value);
        return;
    }
    x1 = archive.ReadInt32();
    y1 = archive.ReadInt32();
    x2 = archive.ReadInt32();
    y2 = archive.ReadInt32();
    floss = archive.ReadInt32();
    // The old form has no thickness field, so nothing may be read for it.
    thickness = form == BackStitchForm::Old ? 1 : archive.ReadInt32();
}

void CFrenchKnot::Serialize(Archive &archive) {
    if (archive.IsStoring()) {
        for (int32_t field : {x, y, floss, value})
            archive.WriteInt32(field);
        return;
    }
    x = archive.ReadInt32();
    y = archive.ReadInt32();
    floss = archive.ReadInt32();
    value = archive.ReadInt32();
}

int CBSObArray::AddUnique(std::unique_ptr<CBackStitch> stitch) {
    // The same two end points either way round: the lower one first.
    auto ends = [](const CBackStitch &s) {
        // Compared by x, then y: a stitch from (5, 2) to (3, 7) gets the key 3, 7, 5, 2, as does
        // its reverse.
        const bool ordered = std::tie(s.x1, s.y1) <= std::tie(s.x2, s.y2);
        return ordered ? FirstIndexOfKey::Key{s.x1, s.y1, s.x2, s.y2}
                       : FirstIndexOfKey::Key{s.x2, s.y2, s.x1, s.y1};
    };
    const auto [index, added] = AddKeyed(stitch, ends);
    if (!added) {
        CBackStitch &stored = *items_[static_cast<size_t>(index)];
        stored.floss = stitch->floss;
        stored.thickness = stitch->thickness;
    }
    return index;
}

int CFKObArray::AddKnot(std::unique_ptr<CFrenchKnot> knot) {
    const auto [index, added] = AddKeyed(knot, [](const CFrenchKnot &k) {
        return FirstIndexOfKey::Key{k.x, k.y, 0, 0};
    });
    // Only the floss is taken over; the stored value stays.
    if (!added)
        items_[static_cast<size_t>(index)]->floss = knot->floss;
    return index;
}

namespace {

template <typename Array, typename Serializer>
void SerializeObjectArray(Archive &archive, Array &array, const char *className, uint32_t recordBytes,
                          Serializer serialize) {
    if (archive.IsStoring()) {
        archive.WriteCount(static_cast<uint32_t>(array.GetSize()));
        for (auto &item : array) {
            archive.WriteObjectTag(className);
            serialize(*item);
        }
        return;
    }
    // Loading replaces the contents; if a record fails with an exception, those read before it
    // remain.
    array.RemoveAll();
    // Each element takes 2 bytes for its tag at the least, besides its fields.
    const uint32_t count = archive.ReadCount(2 + recordBytes);
    using Element = std::remove_reference_t<decltype(array.At(0))>;
    for (uint32_t i = 0; i < count; ++i) {
        archive.ReadOwnedObjectTag(className);
        auto element = std::make_unique<Element>();
        serialize(*element);
        array.Append(std::move(element));
    }
}

} // namespace

void CBSObArray::Serialize(Archive &archive, BackStitchForm form) {
    // Five int32 fields in the old form, six in the new.
    SerializeObjectArray(archive, *this, CBackStitch::kClassName, form == BackStitchForm::Old ? 20 : 24,
                         [&](CBackStitch &stitch) { stitch.Serialize(archive, form); });
}

void CFKObArray::Serialize(Archive &archive) {
    SerializeObjectArray(archive, *this, CFrenchKnot::kClassName, 16,
                         [&](CFrenchKnot &knot) { knot.Serialize(archive); });
}

} // namespace lacewyn
