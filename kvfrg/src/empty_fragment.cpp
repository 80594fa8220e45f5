// Empty fragments: nothing, or everything when inverted.
#include "type_ops.h"

using namespace kvfrg;

namespace {

// The zero rectangle counts as success, so callers must test its size.
bool TypeBound(FRAGMENT, VXRect *out) {
    *out = {};
    return true;
}

// The code alone decides, and neither fragment is touched: 14 and 2 answer 1, all others 0.
int Put(FRAGMENT, FRAGMENT, int code) {
    return code == 14 || code == 2 ? 1 : 0;
}

int HitTest(FRAGMENT, POINT) {
    return 0;
}

} // namespace

const TypeOps kvfrg::kEmptyOps = {nullptr, nullptr, TypeBound, Put,     nullptr, nullptr,
                                  nullptr, nullptr, HitTest,   nullptr, nullptr};

extern "C" FRAGMENT CreateEmptyFrg(int inverted) {
    return AllocateRecord(FRG_EMPTY, inverted);
}
