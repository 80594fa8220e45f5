/*
 * Pins the default-constructed option and gamma records to the values written out in full.
 */
#include <gtest/gtest.h>
#include <kvblit/drawcontext.h>

TEST(KvblitRecords, DefaultsAreTrueColourWithoutDitheringAndNeutralGamma) {
    const KV_CDOPT o;
    EXPECT_EQ(o, KV_CDOPT(1, 0, 16777216, 1));
    const KV_CDOPTFV fv;
    EXPECT_EQ(fv.fastView, 1);
    EXPECT_EQ(KV_CDOPT(fv), o);
    EXPECT_EQ(KV_MG(), KV_MG(100, 100, 100));
}
