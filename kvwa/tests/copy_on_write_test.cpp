/*
 * Checks that copied images share pages until one of them is written, and that a write then
 * reaches only the image it was made through. Some tests compare page pointers band by band,
 * others only pixel values through the public classes. Accesses and band blocks are deliberately
 * held across a copy, since a cached row pointer could otherwise leak writes into it.
 */
#include "../src/actual_wa.h"

#include <kvwa/kvwa.h>

#include <gtest/gtest.h>

using namespace KvWA2000;

namespace {

// Raw pointers serve for identity only: equal entries mean that both images share that band's
// page.
std::vector<Page *> PagesOf(const ActualWA &wa) {
    std::vector<Page *> pages;
    for (const auto &band : wa.Bands())
        pages.push_back(band->CurrentPage().get());
    return pages;
}

unsigned short PixelAt(const ReadWA &wa, int x, int y) {
    unsigned short value = 0;
    wa.GetReadAccess()->GetPixel(x, y, &value, nullptr, nullptr);
    return value;
}

TEST(CopyOnWrite, ACopySharesEveryPageAndOneSetPixelUnsharesExactlyOneBand) {
    Ptr<ActualWA> source(new ActualWA(WA_GRAY, 16, 1000, {}));
    source->GetAccess()->SetPixel(3, 600, 9, 0, 0);
    Ptr<ActualWA> copy(new ActualWA(*source));
    EXPECT_EQ(PagesOf(*source), PagesOf(*copy));

    // Bands have 256 rows by default, so row 300 lies in band 1 and row 600 in band 2. Only entry
    // 1 may differ afterwards.
    copy->GetAccess()->SetPixel(3, 300, 7, 0, 0);
    const auto before = PagesOf(*source);
    const auto after = PagesOf(*copy);
    for (size_t band = 0; band < before.size(); ++band)
        EXPECT_EQ(before[band] == after[band], band != 1) << band;
    EXPECT_EQ(PixelAt(*source, 3, 300), 0);
    EXPECT_EQ(PixelAt(*copy, 3, 300), 7);
    EXPECT_EQ(PixelAt(*copy, 3, 600), 9);
}

TEST(CopyOnWrite, WritesThroughACachedAccessNeverReachALaterCopy) {
    WA wa(WA_RGB, 8, 8);
    auto access = wa.GetAccess();
    access->SetPixel(2, 2, 1, 1, 1);
    WA snapshot(wa);
    // The access was used before the snapshot, so it must notice that its page has become shared
    // and not write through the old row.
    access->SetPixel(2, 2, 2, 2, 2);
    access->GetWriteRow(2)[0] = 55;
    EXPECT_EQ(PixelAt(snapshot, 2, 2), 1);
    EXPECT_EQ(snapshot.GetReadAccess()->GetReadRow(2)[0], 0);
    EXPECT_EQ(PixelAt(wa, 2, 2), 2);
}

TEST(CopyOnWrite, InPageBandBlocksNeverReachALaterCopy) {
    WA wa(WA_GRAY, 8, 8);
    auto band = wa.GetBand(0, 8, 0);
    band->GetAddress()[0] = 1;
    WA snapshot(wa);
    // Writes through an address fetched anew after the copy; the block has to move to a page of
    // its own first.
    band->GetAddress()[0] = 2;
    EXPECT_EQ(PixelAt(snapshot, 0, 0), 1);
    EXPECT_EQ(PixelAt(wa, 0, 0), 2);
}

TEST(CopyOnWrite, WriteBackBandsUnshareWhenMadeAndLandOnlyInTheirImage) {
    WA wa(WA_GRAY, 8, 300);
    WA copy(wa);
    {
        // Rows 250 to 269 cross the band boundary at 256, so the block is a separate buffer that
        // lands in the image when the inner scope ends.
        auto band = wa.GetBand(250, 20, ReadWriteWA::BAND_WRITE_BACK);
        band->GetAddress()[0] = 3;
        WA late(wa);
        // Eight bytes a row make this row 250 + 10 = 260. The copy taken before the write must not
        // receive it on release.
        band->GetAddress()[8 * 10] = 4;
        EXPECT_EQ(PixelAt(late, 0, 260), 0);
    }
    EXPECT_EQ(PixelAt(wa, 0, 250), 3);
    EXPECT_EQ(PixelAt(wa, 0, 260), 4);
    EXPECT_EQ(PixelAt(copy, 0, 250), 0);
}

TEST(CopyOnWrite, ReadingNeverCopiesAndUntouchedBandsHoldNoMemory) {
    Ptr<ActualWA> source(new ActualWA(WA_GRAY, 16, 600, {}));
    Ptr<ActualWA> copy(new ActualWA(*source));
    EXPECT_EQ(copy->GetReadAccess()->GetReadRow(0)[0], 0);
    EXPECT_EQ(PagesOf(*source), PagesOf(*copy));
    // 600 rows make three bands. Nothing touched the last one, so its page exists without pixel
    // memory.
    EXPECT_EQ(PagesOf(*source)[2]->data, nullptr);
}

TEST(CopyOnWrite, CopiesKeepGeometryPaletteAndResolution) {
    const PALETTEENTRY palette[256] = {{1, 2, 3, 0}};
    WA wa(WA_8BIT, 5, 7, palette);
    wa.SetXRes(72);
    WA copy(wa);
    EXPECT_EQ(copy.GetW(), 5);
    EXPECT_EQ(copy.GetH(), 7);
    EXPECT_EQ(copy.GetXRes(), 72);
    PALETTEENTRY entry{};
    copy.GetPaletteEntries(0, 1, &entry);
    EXPECT_EQ(entry.peBlue, 3);
    const PALETTEENTRY changed{9, 9, 9, 0};
    wa.SetPaletteEntries(0, 1, &changed);
    copy.GetPaletteEntries(0, 1, &entry);
    EXPECT_EQ(entry.peRed, 1);
}

} // namespace

TEST(CopyOnWrite, ASmallBandUnsharesOnlyItsRowsAndCopiesKeepTheBandRows) {
    WA grid(WA_RGB, 10, 100, BandRows{16});
    EXPECT_EQ(grid.GetBandSize(), 16);
    grid.GetAccess()->SetPixel(1, 99, 5, 6, 7);
    WA snapshot(grid);
    EXPECT_EQ(snapshot.GetBandSize(), 16);
    // With 16 rows a band, row 40 is in band 2 and row 99 in band 6.
    grid.GetAccess()->SetPixel(1, 40, 1, 2, 3);
    EXPECT_EQ(PixelAt(snapshot, 1, 40), 0);
    EXPECT_EQ(PixelAt(grid, 1, 40), 1);
    EXPECT_EQ(PixelAt(snapshot, 1, 99), 5);
}

TEST(CopyOnWrite, BandBlocksFollowTheBandRows) {
    WA grid(WA_GRAY, 4, 40, BandRows{8});
    {
        // Rows 6 to 9 cross a band: a private copy written back on release.
        auto block = grid.GetBand(6, 4, ReadWriteWA::BAND_WRITE_BACK);
        block->GetAddress()[4 * 3] = 9;
    }
    EXPECT_EQ(PixelAt(grid, 0, 9), 9);
    auto inBand = grid.GetBand(8, 8, 0);
    // The block starts at row 8, so offset 4 * 7 + 1 is row 15, x 1: the last row of the band.
    inBand->GetAddress()[4 * 7 + 1] = 4;
    EXPECT_EQ(PixelAt(grid, 1, 15), 4);
}

TEST(CopyOnWrite, BandRowsOutsideOneTo256AreBadParams) {
    for (const int rows : {0, -1, 257})
        EXPECT_THROW(WA(WA_RGB, 4, 4, BandRows{rows}), BadParams) << rows;
}

TEST(CopyOnWrite, ActualBandsOfSixteenRowsUnshareOneBandPerEditedRow) {
    Ptr<ActualWA> source(new ActualWA(WA_GRAY, 16, 100, {}, 16));
    Ptr<ActualWA> copy(new ActualWA(*source));
    copy->GetAccess()->SetPixel(0, 33, 1, 0, 0);
    const auto before = PagesOf(*source);
    const auto after = PagesOf(*copy);
    // 100 rows in bands of 16 give six full bands and one of 4 rows. Row 33 falls in band 2.
    ASSERT_EQ(before.size(), 7u);
    for (size_t band = 0; band < before.size(); ++band)
        EXPECT_EQ(before[band] == after[band], band != 2) << band;
}
