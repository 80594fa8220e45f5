#pragma once
// Owned selection fragments and the one step that combines a new shape with the selection kept
// from before the gesture. The kvfrg calls go through a table, so tests can make them fail.
#include <kvfrg/kvfrg.h>

#include <memory>

namespace lacewyn {

struct SelectionFragmentDeleter {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using FragmentHandle = std::unique_ptr<FrgRecord, SelectionFragmentDeleter>;

// The kvfrg entries the selection tool makes fragments with.
struct FragmentMaker {
    FRAGMENT (*rect)(const VXRect *, int) = CreateRectFrg;
    FRAGMENT (*ellipse)(const VXRect *, int) = CreateEllipticFrg;
    FRAGMENT (*polygon)(const POINT *, int, int, int) = CreatePolygonFrg;
    FRAGMENT (*copy)(const void *) = CreateFragmentIndirect;
    FRAGMENT (*complex)(int, const FRGITEM *) = CreateComplexFrg;
    int (*append)(FRAGMENT, FRAGMENT, BITOP) = AddToComplexFrg;
};

inline constexpr BITOP kCombineAdd = 14;
inline constexpr BITOP kCombineSubtract = 2;

// A copy of fragment, or none for none or when it cannot be made.
FragmentHandle CopyFragment(const FragmentMaker &maker, FRAGMENT fragment);

// The selection after a new shape (mode 0 new, 1 add, 2 subtract). Without a previous selection
// the shape itself. In new mode the shape, also when it failed. In add and subtract mode the
// previous selection as a complex fragment with the shape appended; a shape that failed, or a
// combination kvfrg refuses, leaves the previous selection as it was.
FragmentHandle CombineSelection(const FragmentMaker &maker, int mode, FragmentHandle previous,
                                FragmentHandle shape);

} // namespace lacewyn
