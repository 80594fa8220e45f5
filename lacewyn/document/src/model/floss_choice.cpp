/*
 * Fills the floss list from one of three sources: the colours of a picture, the hues of a brand,
 * or a given palette. Each path loads the brand from brandPath, puts copies of brand entries into
 * flosses and ends with BuildStitchBitmaps, once the list is final. The picture path counts which
 * floss each pixel is nearest to, the brand path spreads its picks over sorted hues, and the
 * palette path snaps colours to flosses in place and drops repeats. The last two also pass the
 * brand positions of their picks to SyncCurrentColor.
 */
#include <lacewyn/document/model/stitch_params.h>

#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/document/model/palette_helpers.h>
#include <lacewyn/picture/hue_models.h>
#include <lacewyn/picture/lab_colour.h>
#include <lacewyn/picture/resample.h>

#include <platform/waitcursor/wait_cursor.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace lacewyn {

using KvWA2000::ReadWA;

namespace {

// The high bytes of a 16-bit Lab colour. ChooseColorsForPicture packs the three into one integer
// key, which needs each of them within 0 to 255.
struct Lab8 {
    int l = 0, a = 0, b = 0;
};

// Shifts each 8-bit channel into the high byte for the 16-bit conversion, so 255 becomes 65280,
// and keeps the high byte of each result. Flosses and pixels both go through here, so their
// distances are measured on the same scale.
Lab8 EightBitLab(int red, int green, int blue) {
    const RGB16 rgb{static_cast<uint16_t>(red << 8), static_cast<uint16_t>(green << 8),
                    static_cast<uint16_t>(blue << 8)};
    LAB16 lab{};
    RgbToLab(&rgb, &lab);
    return {lab.L >> 8, lab.a >> 8, lab.b >> 8};
}

// Colours counted per sorted block: a reduced picture is one block; the block bounds the memory
// of a long thin picture, which is counted unreduced.
constexpr size_t kCountingBlock = size_t{1} << 17;

// A request of 0 or less still asks for one floss.
int ClampWanted(int wanted) {
    return std::clamp(wanted, 1, kMaxFlosses);
}

} // namespace

// Returns a reduced picture only when both sides exceed the target. A 640 by 480 picture becomes
// 320 by 240, while one of 5000 by 200 is returned as it is, because its height is under 240. A
// square picture takes the 240 by 320 target.
KvWA2000::CPtr<ReadWA> PictureForCounting(const ReadWA &picture) {
    const int width = picture.GetW();
    const int height = picture.GetH();
    const int targetWidth = height < width ? 320 : 240;
    const int targetHeight = height < width ? 240 : 320;
    if (width > targetWidth && height > targetHeight) {
        const OwnedWorkArea reduced =
            ResampleWA(&picture, targetWidth, targetHeight, 1, false, {}, nullptr, nullptr);
        if (!reduced)
            throw std::bad_alloc();
        return KvWA2000::CPtr<ReadWA>(reduced.get());
    }
    return KvWA2000::CPtr<ReadWA>(&picture);
}

// Packs the distinct colours to the front in their first-seen order and lowers count to match: A B
// A C becomes A B C with count 3. The fourth byte is not compared; the one of the first occurrence
// stays.
void RemoveDuplicatePaletteColors(uint8_t *rgb4, int *count) {
    int kept = 0;
    for (int i = 0; i < *count; ++i) {
        bool seen = false;
        for (int j = 0; j < kept && !seen; ++j)
            seen = std::memcmp(rgb4 + 4 * j, rgb4 + 4 * i, 3) == 0;
        if (!seen) {
            // While nothing has been dropped, kept equals i and the entry is moved onto itself,
            // which memmove permits and memcpy does not.
            std::memmove(rgb4 + 4 * kept, rgb4 + 4 * i, 4);
            ++kept;
        }
    }
    *count = std::max(kept, 0);
}

// Orders the four-byte entries from dark to light by the sum of their first three bytes. The
// fourth byte travels with its colour, and entries of equal sum keep their order.
void CStitchParams::SortPaletteByBrightness(uint8_t *rgb4, int count) {
    std::vector<std::array<uint8_t, 4>> entries(static_cast<size_t>(std::max(count, 0)));
    std::memcpy(entries.data(), rgb4, entries.size() * 4);
    std::ranges::stable_sort(entries, {}, [](const auto &e) { return e[0] + e[1] + e[2]; });
    std::memcpy(rgb4, entries.data(), entries.size() * 4);
}

void CStitchParams::ChooseColorsForPicture(int wanted, const ReadWA *picture) {
    if (!picture || picture->GetType() != WA_RGB)
        throw InvalidArgument("the floss choice needs a 24-bit picture");
    platform::WaitCursor wait;
    wanted = ClampWanted(wanted);
    const KvWA2000::CPtr<ReadWA> copy = PictureForCounting(*picture);
    // Cleared after the type check and the reduction, so an exception from either leaves the
    // earlier choice in place.
    flosses.clear();
    const CFlossBrand brand(brandPath);
    const FlossArray &brandFlosses = brand.Flosses();

    // The tables depend on nothing the choice changes, so they are made once.
    static const bool tablesReady = (InitColorTables(), true);
    (void)tablesReady;
    // Holds an entry for every brand floss, including those that cannot be chosen, so that labs
    // and hits share the brand's positions as their index.
    std::vector<Lab8> labs;
    std::vector<int> numbered; // brand positions of the flosses that can be chosen
    for (size_t i = 0; i < brandFlosses.size(); ++i) {
        labs.push_back(EightBitLab(brandFlosses[i].red, brandFlosses[i].green, brandFlosses[i].blue));
        if (brandFlosses[i].number >= 1)
            numbered.push_back(static_cast<int>(i));
    }
    std::vector<int> hits(brandFlosses.size(), 0);
    if (!numbered.empty()) {
        // The candidates' components side by side, so the search runs over plain integer rows;
        // integer distances order exactly as the real ones do.
        std::vector<int> candidateL, candidateA, candidateB;
        for (int index : numbered) {
            const Lab8 &f = labs[static_cast<size_t>(index)];
            candidateL.push_back(f.l);
            candidateA.push_back(f.a);
            candidateB.push_back(f.b);
        }
        const size_t candidates = numbered.size();
        auto findNearest = [&](const Lab8 &lab) {
            int best = std::numeric_limits<int>::max();
            size_t found = 0;
            for (size_t k = 0; k < candidates; ++k) {
                const int dl = lab.l - candidateL[k], da = lab.a - candidateA[k], db = lab.b - candidateB[k];
                // With components of 0 to 255 the sum is at most 3 * 255 * 255 = 195075, well
                // within int.
                const int distance = dl * dl + da * da + db * db;
                if (distance <= best) { // of equally near flosses the later wins
                    best = distance;
                    found = k;
                }
            }
            return numbered[found];
        };
        // Each block's colours are sorted, so the nearest floss of a colour is searched once per run
        // of equal colours. A table over every colour cost the process more first-touched pages
        // than the whole search saves.
        std::vector<uint32_t> keys;
        // Turns the collected keys into hits and empties the list for the next block. Keys 9, 5, 5
        // sort to 5, 5, 9, which costs two searches and adds 2 and 1 to the flosses found.
        auto countBlock = [&] {
            std::ranges::sort(keys);
            for (size_t run = 0; run < keys.size();) {
                const uint32_t key = keys[run];
                size_t end = run + 1;
                while (end < keys.size() && keys[end] == key)
                    ++end;
                const Lab8 lab{int(key >> 16), int((key >> 8) & 0xFF), int(key & 0xFF)};
                hits[static_cast<size_t>(findNearest(lab))] += static_cast<int>(end - run);
                run = end;
            }
            keys.clear();
        };
        const size_t width = static_cast<size_t>(copy->GetW());
        // The block size is tested after whole rows, so a block can pass the limit by up to one
        // row; the extra width reserves room for that.
        keys.reserve(std::min(width * static_cast<size_t>(copy->GetH()), kCountingBlock + width));
        const auto access = copy->GetReadAccess();
        for (int y = 0; y < copy->GetH(); ++y) {
            const uint8_t *row = access->GetReadRow(y);
            for (size_t x = 0; x < width; ++x, row += 3) {
                // The work area stores blue, green, red, hence the reversed indices.
                const Lab8 lab = EightBitLab(row[2], row[1], row[0]);
                keys.push_back(uint32_t(lab.l) << 16 | uint32_t(lab.a) << 8 | uint32_t(lab.b));
            }
            if (keys.size() >= kCountingBlock)
                countBlock();
        }
        // Counts the rows left since the last full block; with no keys left it does nothing.
        countBlock();
    }
    std::vector<int> order(brandFlosses.size());
    std::iota(order.begin(), order.end(), 0);
    // Most hits first, ties in brand order: hits of 3, 7, 3 give the order 1, 0, 2.
    std::ranges::stable_sort(order, std::greater<>(), [&](int i) { return hits[static_cast<size_t>(i)]; });
    const int limit = std::min<int>(wanted, static_cast<int>(order.size()));
    // Stops at the first floss without hits, so a picture with few colours yields fewer flosses
    // than wanted. Flosses numbered below 1 were not candidates, have no hits and so are not
    // picked.
    for (int i = 0; i < limit && hits[static_cast<size_t>(order[static_cast<size_t>(i)])] > 0; ++i) {
        CFlossColor floss = brandFlosses[static_cast<size_t>(order[static_cast<size_t>(i)])];
        floss.symbol = i + 1;
        flosses.push_back(std::move(floss));
    }
    if (!flosses.empty())
        flossesChosen = 1;
    BuildStitchBitmaps();
}

void CStitchParams::ChooseColorsForBrand(int wanted) {
    platform::WaitCursor wait;
    wanted = ClampWanted(wanted);
    const CFlossBrand brand(brandPath);
    const FlossArray &brandFlosses = brand.Flosses();
    flosses.clear();
    // Runs parallel to flosses: entry i is the brand position of floss i. SyncCurrentColor gets a
    // bare pointer without a length, so each push to one list needs a push to the other.
    std::vector<int> positions;
    if (brand.Count() <= wanted) {
        for (int i = 0; i < brand.Count(); ++i) {
            CFlossColor floss = brandFlosses[static_cast<size_t>(i)];
            floss.symbol = i;
            flosses.push_back(std::move(floss));
            positions.push_back(i);
        }
    } else {
        struct Record {
            int hue;
            int position;
        };
        std::vector<Record> records;
        for (int i = 0; i < brand.Count(); ++i) {
            const CFlossColor &f = brandFlosses[static_cast<size_t>(i)];
            records.push_back({RgbToHueTriple(f.red, f.green, f.blue).hue, i});
        }
        std::ranges::stable_sort(records, {}, &Record::hue);
        flossesChosen = 0;
        size_t cursor = 0;
        for (int k = 0; k < wanted && cursor < records.size(); ++k) {
            // Upper hue bound of interval k. With wanted 4 the bounds are 384, 768, 1152 and 1536.
            const int upper = 1536 * (k + 1) / wanted;
            ++cursor; // the interval takes the record at the cursor whatever its hue
            while (cursor < records.size() && records[cursor].hue <= upper)
                ++cursor;
            // The pick is the last record the interval consumed. With wanted 2 and hues 100, 700,
            // 900, 1000, the first interval ends at 768 and picks 700, the second picks 1000. The
            // cursor only moves forward, so no record is picked twice, and the loop ends early if
            // the records run out.
            const int position = records[cursor - 1].position;
            CFlossColor floss = brandFlosses[static_cast<size_t>(position)];
            floss.symbol = FlossCount();
            flosses.push_back(std::move(floss));
            positions.push_back(position);
        }
    }
    if (!flosses.empty()) {
        flossesChosen = 1;
        SyncCurrentColor(positions.data());
    }
    BuildStitchBitmaps();
}

// Rewrites the caller's palette: its entries are sorted, replaced by brand colours and packed
// without repeats. Here the bytes of an entry are red, green, blue, unlike the blue-first rows of
// a work area.
void CStitchParams::MatchPaletteToBrand(int count, uint8_t *rgb4) {
    platform::WaitCursor wait;
    count = std::clamp(count, 0, kMaxFlosses);
    SortPaletteByBrightness(rgb4, count);
    const CFlossBrand brand(brandPath);
    const FlossArray &brandFlosses = brand.Flosses();
    flossesChosen = 0;
    int n = std::min(count, brand.Count());
    for (int i = 0; i < n; ++i) {
        uint8_t *entry = rgb4 + 4 * i;
        // Above the largest possible sum of three channel differences, 765, so the first floss
        // compared is always accepted.
        int best = 195075;
        const CFlossColor *nearest = nullptr;
        for (const CFlossColor &f : brandFlosses) {
            const int distance =
                std::abs(entry[0] - f.red) + std::abs(entry[1] - f.green) + std::abs(entry[2] - f.blue);
            if (distance < best) { // the first of equally near flosses wins
                best = distance;
                nearest = &f;
            }
        }
        if (nearest) {
            entry[0] = nearest->red;
            entry[1] = nearest->green;
            entry[2] = nearest->blue;
        }
    }
    // Two palette colours can snap to the same floss; dropping repeats now keeps that floss from
    // entering the list twice.
    RemoveDuplicatePaletteColors(rgb4, &n);
    flosses.clear();
    std::vector<int> positions;
    for (int i = 0; i < n; ++i) {
        const uint8_t *entry = rgb4 + 4 * i;
        for (int p = 0; p < brand.Count(); ++p) {
            const CFlossColor &f = brandFlosses[static_cast<size_t>(p)];
            // Several flosses may share a colour. The first in brand order is taken, which is also
            // the one the strict comparison above settled on.
            if (f.red == entry[0] && f.green == entry[1] && f.blue == entry[2]) {
                flosses.push_back(f);
                positions.push_back(p);
                break;
            }
        }
    }
    if (!flosses.empty()) {
        flossesChosen = 1;
        SyncCurrentColor(positions.data());
    }
    BuildStitchBitmaps();
}

} // namespace lacewyn
