/*
 * Cuts a picture down to the selection's bounding box, or keeps its full size for an inverted
 * selection, and paints the pixels that are not selected with a fill colour. The result is a new
 * 24-bit picture.
 */
#include <algorithm>
#include <cstring>

#include "lacewyn/picture/picture_adjust.h"
#include "lacewyn/picture/rgb_picture.h"

namespace lacewyn {

OwnedWorkArea ApplyCrop(const KvWA2000::WA *picture, SelectionShape *selection, COLORREF fill) {
    if (!picture || !selection)
        return nullptr;
    const bool inverted = selection->IsInverted();
    const RECT bounds = selection->Bounds();
    RECT rect = inverted ? RECT{0, 0, picture->GetW(), picture->GetH()} : bounds;
    // The mask is made later in result coordinates, so the selection must move first, and the
    // caller's selection stays moved even when null is returned. A left of 10 becomes 0, but -5
    // stays: the crop then starts at picture column 0, which is the selection's column 5.
    if (!inverted)
        selection->MoveTo(POINT{std::min<LONG>(bounds.left, 0), std::min<LONG>(bounds.top, 0)});
    rect = ClipRect(rect, picture->GetW(), picture->GetH());
    if (IsEmptyRect(rect))
        return nullptr;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    OwnedWorkArea source = RgbCopyOf(picture);
    OwnedWorkArea mask = selection->MakeMask(RECT{0, 0, width, height});
    OwnedWorkArea result(NewWorkArea(int(WA_RGB), width, height, nullptr));
    if (!source || !mask || !result)
        return nullptr;
    const AffectedArea test{rect, inverted};
    // Blue comes first, to match the byte order of the 24-bit rows.
    const unsigned char fillBytes[3] = {GetBValue(fill), GetGValue(fill), GetRValue(fill)};
    auto read = source->GetReadAccess();
    auto maskRead = mask->GetReadAccess();
    auto write = result->GetAccess();
    for (int y = 0; y < height; ++y) {
        const unsigned char *src = read->GetReadRow(rect.top + y);
        const unsigned char *maskRow = maskRead->GetReadRow(y);
        unsigned char *dst = write->GetWriteRow(y);
        if (!src || !maskRow || !dst)
            continue;
        for (int x = 0; x < width; ++x) {
            const bool keep = test.Selects(maskRow[x]);
            std::memcpy(dst + 3 * x, keep ? src + 3 * (rect.left + x) : fillBytes, 3);
        }
    }
    return result;
}

} // namespace lacewyn
