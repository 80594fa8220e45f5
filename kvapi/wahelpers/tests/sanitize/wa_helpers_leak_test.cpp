/*
 * Drives the helpers through failing and successful creations and then releases everything that
 * was made, so that whatever remains is a leak.
 */
#include <wahelpers/wa_helpers.h>

#include <gtest/gtest.h>

// Run under LeakSanitizer: a failed construction must free everything it had made.
TEST(WaHelpersLeaks, FailedCreationsAndReleasedObjectsLeakNothing) {
    EXPECT_EQ(WACreate(WA_RGB, 0, 10, nullptr), nullptr);
    EXPECT_EQ(WACreate(WA_48RGB, 0x7FFFFFFF, 300, nullptr), nullptr);
    KvWA2000::ReadWriteWA *wa = WACreate(WA_GRAY, 10, 600, nullptr);
    ASSERT_NE(wa, nullptr);
    WAPIX *pix = WAPixCreate(wa, 1);
    WAPixRowAddress(599, pix)[0] = 1;
    WABandHolder *band = WAGetBand(wa, 200, 100, 2);
    KvWA2000::ReadWriteWA *duplicate = WADuplicate(wa);
    // One row more than the 600 there are, so the band must fail while another is still held.
    EXPECT_EQ(WAGetBand(wa, 0, 601, 0), nullptr);
    WABandDelete(band);
    WAPixDelete(pix);
    WARelease(duplicate);
    WARelease(wa);
}
