/*
 * Small helpers for colours, fixed-point numbers, rectangles and 8-bit work areas. The colour pair
 * scales channels by 257 between 8 and 16 bits, and the two work-area functions accept just type 8
 * and limit their coordinates to the picture.
 */
#include <lacewyn/picture/wa_helpers.h>

#include <algorithm>

namespace lacewyn {

// Red sits in the low word of redGreen and green in the high word. Division truncates, yet a
// channel widened by ColorRefToRgb16 returns exactly: 128 * 257 = 32896, and 32896 / 257 = 128.
uint32_t Rgb16ToColorRef(uint32_t redGreen, uint16_t blue) {
    const uint32_t red = (redGreen & 0xFFFF) / 257, green = (redGreen >> 16) / 257;
    return red | green << 8 | uint32_t{blue / 257u} << 16;
}

Rgb16 ColorRefToRgb16(uint32_t colour) {
    return {static_cast<uint16_t>((colour & 255) * 257), static_cast<uint16_t>((colour >> 8 & 255) * 257),
            static_cast<uint16_t>((colour >> 16 & 255) * 257)};
}

// The high word is the signed whole part and the low word adds a positive fraction, so 0xFFFF8000
// gives -1 + 0.5 = -0.5.
double FixedToFloat(int32_t value) {
    return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16) +
           (static_cast<uint32_t>(value) & 0xFFFF) / 65536.0;
}

void SubtractRect(const RECT &outer, const RECT &inner, RECT *top, RECT *left, RECT *right, RECT *bottom) {
    const LONG innerTop = std::clamp(inner.top, outer.top, outer.bottom);
    // The lower bound innerTop keeps the height from going negative: inner 20..30 against outer
    // 0..10 gives 10 and 10, and top then covers all of outer.
    const LONG innerBottom = std::clamp(inner.bottom, innerTop, outer.bottom);
    const LONG innerLeft = std::clamp(inner.left, outer.left, outer.right);
    const LONG innerRight = std::clamp(inner.right, innerLeft, outer.right);
    *top = {outer.left, outer.top, outer.right, innerTop};
    *left = {outer.left, innerTop, innerLeft, innerBottom};
    *right = {innerRight, innerTop, outer.right, innerBottom};
    *bottom = {outer.left, innerBottom, outer.right, outer.bottom};
}

bool ClearWARect(KvWA2000::ReadWriteWA *picture, const RECT &rect) {
    if (!picture || picture->GetType() != 8)
        return false;
    const int left = std::max<int>(0, rect.left), right = std::min<int>(picture->GetW(), rect.right);
    const int top = std::max<int>(0, rect.top), bottom = std::min<int>(picture->GetH(), rect.bottom);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> access = picture->GetAccess();
    // std::fill needs left <= right; a rectangle beside the picture clears nothing and still
    // answers true.
    for (int y = top; y < bottom && left < right; ++y)
        if (uint8_t *row = access->GetWriteRow(y))
            std::fill(row + left, row + right, uint8_t{0});
    return true;
}

int BoxAverage8(const KvWA2000::ReadWA *picture, int x, int y, int width, int height, int kx, int ky) {
    if (!picture || picture->GetType() != 8 || kx <= 0 || ky <= 0 || width <= 0 || height <= 0)
        return 0;
    width = std::min(width, picture->GetW());
    height = std::min(height, picture->GetH());
    const KvWA2000::CPtr<KvWA2000::ReadWA::Access> access = picture->GetReadAccess();
    int64_t sum = 0;
    for (int j = 0; j < ky; ++j) {
        // Samples beyond an edge repeat the edge pixel, so the divisor stays kx * ky.
        const uint8_t *row = access->GetReadRow(std::clamp(y + j, 0, height - 1));
        if (!row)
            return 0;
        for (int i = 0; i < kx; ++i)
            sum += row[std::clamp(x + i, 0, width - 1)];
    }
    return static_cast<int>(sum / (int64_t{kx} * ky));
}

// Answers 1 just when a callback exists and returns 0; a missing callback gives 0.
int StopQuery(void *object, int (*callback)(void *object, int position, int range)) {
    return callback && callback(object, 1, 1) == 0 ? 1 : 0;
}

} // namespace lacewyn
