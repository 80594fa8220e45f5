/*
 * Creates, recognises and frees the blocks that hold fragment records. Each type has a fixed block
 * size, and the magic word together with the type range makes a block count as valid.
 */
#include "record.h"

#include <cstdlib>

namespace kvfrg {

std::size_t RecordSize(int type) {
    switch (type) {
    case FRG_COMPLEX:
        return sizeof(ComplexRecord);
    case FRG_RECT:
        return sizeof(RectRecord);
    case FRG_ELLIPSE:
        return sizeof(EllipseRecord);
    case FRG_POLYGON:
        return sizeof(PolygonRecord);
    case FRG_TEXT:
        return sizeof(TextRecord);
    case FRG_LINE:
        return sizeof(LineRecord);
    case FRG_MASK:
        return sizeof(MaskRecord);
    case FRG_EMPTY:
        return sizeof(EmptyRecord);
    default:
        return 0;
    }
}

bool IsValid(const FrgRecord *f) {
    // FRG_COMPLEX and FRG_EMPTY must stay the lowest and highest type values, or the range test
    // would reject a type that RecordSize knows.
    return f && f->magic == kFrgMagic && f->type >= FRG_COMPLEX && f->type <= FRG_EMPTY;
}

FRAGMENT AllocateRecord(int type, int inverted) {
    auto *f = static_cast<FRAGMENT>(std::calloc(1, RecordSize(type)));
    if (!f)
        return nullptr;
    f->type = type;
    f->shares = 1;
    f->inverted = inverted ? 1 : 0;
    f->magic = kFrgMagic;
    return f;
}

void FreeRecord(FRAGMENT f) {
    f->magic = 0;
    std::free(f);
}

} // namespace kvfrg
