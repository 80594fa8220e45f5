#pragma once
// A pixel-by-pixel model of ReadWriteWA::Copy built on GetPixel and SetPixel, and the random images
// the property test and the fuzz target feed to both.
#include <kvwa/kvwa.h>

#include <cstdint>
#include <random>

namespace kvwa_test {

inline constexpr int kAllTypes[] = {WA_1BIT, WA_4BIT, WA_8BIT, WA_GRAY, WA_RGB, WA_16GRAY, WA_48RGB};

inline unsigned short CombineChannel(int type, unsigned s, unsigned d, int code) {
    if (type == WA_1BIT)
        return static_cast<unsigned short>((code >> (2 * s + d)) & 1);
    if (type != WA_8BIT && type != WA_GRAY)
        return static_cast<unsigned short>(s);
    unsigned result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result |= ((code >> (2 * ((s >> bit) & 1) + ((d >> bit) & 1))) & 1u) << bit;
    return static_cast<unsigned short>(result);
}

// src is read in full before dst is written, so src may be a snapshot of dst itself.
inline int ModelCopy(KvWA2000::ReadWriteWA &dst, POINT dstPoint, const KvWA2000::ReadWA &src, POINT srcPoint,
                     int width, int height, int code) {
    if (width < 1 || height < 1 || dst.GetType() != src.GetType())
        return 0;
    auto reader = src.GetReadAccess();
    auto writer = dst.GetAccess();
    const int type = dst.GetType();
    for (int y = 0; y < dst.GetH(); ++y) {
        const int64_t ry = int64_t(y) - dstPoint.y;
        const int64_t sy = ry + srcPoint.y;
        if (ry < 0 || ry >= height || sy < 0 || sy >= src.GetH())
            continue;
        for (int x = 0; x < dst.GetW(); ++x) {
            const int64_t rx = int64_t(x) - dstPoint.x;
            const int64_t sx = rx + srcPoint.x;
            if (rx < 0 || rx >= width || sx < 0 || sx >= src.GetW())
                continue;
            unsigned short s[3] = {}, d[3] = {};
            reader->GetPixel(int(sx), int(sy), &s[0], &s[1], &s[2]);
            writer->GetPixel(x, y, &d[0], &d[1], &d[2]);
            writer->SetPixel(x, y, CombineChannel(type, s[0], d[0], code), s[1], s[2]);
        }
    }
    return 1;
}

inline void FillRandom(KvWA2000::ReadWriteWA &wa, std::mt19937 &random) {
    auto writer = wa.GetAccess();
    for (int y = 0; y < wa.GetH(); ++y) {
        unsigned char *row = writer->GetWriteRow(y);
        for (int i = 0; i < wa.GetBPLine(); ++i)
            row[i] = static_cast<unsigned char>(random());
    }
}

// Compares every pixel; answers the first differing (x, y) packed as y * 65536 + x, or -1.
inline int64_t FirstDifference(const KvWA2000::ReadWA &a, const KvWA2000::ReadWA &b) {
    auto ra = a.GetReadAccess();
    auto rb = b.GetReadAccess();
    for (int y = 0; y < a.GetH(); ++y)
        for (int x = 0; x < a.GetW(); ++x) {
            unsigned short pa[3] = {}, pb[3] = {};
            ra->GetPixel(x, y, &pa[0], &pa[1], &pa[2]);
            rb->GetPixel(x, y, &pb[0], &pb[1], &pb[2]);
            if (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2])
                return int64_t(y) * 65536 + x;
        }
    return -1;
}

} // namespace kvwa_test
