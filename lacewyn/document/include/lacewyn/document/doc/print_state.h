#pragma once
// What printing and the exports keep between pages: the page being drawn and its numbering, the
// one-page choice, actual size, and the colour key built from the chart's statistics.
#include <lacewyn/document/model/floss_color.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace lacewyn {

inline constexpr int kKeyRowsPerPage = 32;
// Back-stitch key entries: floss index + 1 of every thread, 0 for stitches without a floss.
inline constexpr int kBackStitchKeySize = 257;

struct PrintState {
    int printPage = 1;  // 1-based page to draw
    int headerPage = 1; // page number shown in the header
    int pageCount = 0;
    int headerPageCount = 0;
    bool onePage = false;
    int onePageColumn = 1;
    int onePageRow = 1;
    bool actualSize = false;
    int keyRowsPerPage = kKeyRowsPerPage;
    FlossArray keyColors; // flosses in use, in floss-index order
    std::array<int, 256> keyCounts{};
    int keyRowCount = 0;
    std::array<int, kBackStitchKeySize> backStitchKey{};
    int backStitchKeyCount = 0;
    std::vector<uint8_t> stitchKindsInUse; // ascending
    QString printedBrand;
};

} // namespace lacewyn
