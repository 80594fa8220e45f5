// The filter plug-ins as the running program loads them: every filter registered at start-up, and
// the Sharpen and Smooth picture commands running linflt's sharpening and fcstool's focus.
#include "program_fixture.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/picture/wa_create.h>

#include <kvapi.h>

namespace lacewyn::e2e {
namespace {

// A 24-bit picture of grey 100 with one pixel of 120 at (4, 4).
OwnedWorkArea DotPicture() {
    OwnedWorkArea picture = NewWorkArea(16, 9, 9, nullptr);
    auto access = picture->GetAccess();
    for (int y = 0; y < 9; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < 9; ++x)
            std::fill_n(row + 3 * x, 3, uint8_t(x == 4 && y == 4 ? 120 : 100));
    }
    return picture;
}

int Red(const KvWA2000::WA &picture, int x, int y) {
    return picture.GetReadAccess()->GetReadRow(y)[3 * x + 2];
}

TEST_F(ProgramTest, StartUpRegistersEveryFilterOfThePlugins) {
    ASSERT_TRUE(StartProgram());
    KV_SITE *site = App().ToolSite();
    ASSERT_NE(site, nullptr);
    for (const char *name : {"hand_drawing", "tornado_drawing", "facetted_effect", "mosaic_effect",
                             "emboss_effect", "graham_filt", "outline_filt", "minimum_effect",
                             "maximum_effect", "median_filt", "sharp_filt", "heavysharp_filt", "kv_focus"})
        EXPECT_GT(VXGetRegToolIDNumber(site, name), 0) << name;
    EXPECT_LE(VXGetRegToolIDNumber(site, "smooth_simp"), 0);
}

TEST_F(ProgramTest, SharpenAndSmoothRunThePlugins) {
    ASSERT_TRUE(StartProgram());
    OwnedWorkArea dot = DotPicture();
    OwnedWorkArea sharp = SharpenWA(dot.get());
    ASSERT_NE(sharp, nullptr);
    // |(N - 16 C) / 8|: the dot 140, its neighbours |(820 - 1600) / 8| = 97, the rest 100.
    EXPECT_EQ(Red(*sharp, 4, 4), 140);
    EXPECT_EQ(Red(*sharp, 3, 4), 97);
    EXPECT_EQ(Red(*sharp, 0, 0), 100);
    OwnedWorkArea smooth = SmoothWA(dot.get());
    ASSERT_NE(smooth, nullptr);
    // The dot is blurred away; far from it the grey stays.
    EXPECT_LT(Red(*smooth, 4, 4), 120);
    EXPECT_EQ(Red(*smooth, 0, 8), 100);
}

} // namespace
} // namespace lacewyn::e2e
