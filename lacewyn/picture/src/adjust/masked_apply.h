#pragma once
// The masked pixel loop shared by the table adjustments and the colour reduction: a 24-bit copy
// of the picture sharing its bands, with `change` run on every pixel the selection covers.
#include "lacewyn/picture/rgb_picture.h"
#include "lacewyn/picture/selection_shape.h"

namespace lacewyn {

// change(const unsigned char *sourceBgr, unsigned char *resultBgr). Null when the picture is
// null or a work area cannot be made.
template <typename Change>
OwnedWorkArea ApplyMasked(const KvWA2000::WA *picture, const SelectionShape *selection, Change change) {
    OwnedWorkArea result = RgbCopyOf(picture);
    if (!result)
        return nullptr;
    const AffectedArea area = AffectedAreaOf(selection, result->GetW(), result->GetH());
    if (IsEmptyRect(area.rect))
        return result;
    OwnedWorkArea mask;
    if (selection) {
        mask = selection->MakeMask(area.rect);
        if (!mask)
            return nullptr;
    }
    // A second copy keeps the unchanged levels to read while the result's rows are unshared.
    OwnedWorkArea source(NewWorkArea(*result));
    if (!source)
        return nullptr;
    auto read = source->GetReadAccess();
    auto write = result->GetAccess();
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> maskRead;
    if (mask)
        maskRead = mask->GetReadAccess();
    for (int y = area.rect.top; y < area.rect.bottom; ++y) {
        const unsigned char *maskRow = mask ? maskRead->GetReadRow(y - area.rect.top) : nullptr;
        const unsigned char *src = read->GetReadRow(y);
        unsigned char *dst = write->GetWriteRow(y);
        if (!src || !dst || (mask && !maskRow))
            continue;
        for (int x = area.rect.left; x < area.rect.right; ++x)
            if (!maskRow || area.Selects(maskRow[x - area.rect.left]))
                change(src + 3 * x, dst + 3 * x);
    }
    return result;
}

} // namespace lacewyn
