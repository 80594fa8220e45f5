/*
 * Checks how CCorrectColor turns its settings into tables and sends pixel rows and palette entries
 * through them. Settings take effect in BuildTables, while SetTables supplies finished tables
 * directly. Contrast or saturation away from neutral switches on HSV mode, which works on whole
 * pixels; otherwise each channel has its own table. Rows are in blue, green, red order, but
 * palette entries start with red.
 */
#include <gtest/gtest.h>

#include <array>

#include <lacewyn/picture/dialogs/correct_color.h>

using lacewyn::BrightnessTable;
using lacewyn::CCorrectColor;

namespace {

// Blue +1, green +2, red +3 (clamped), so every channel shows which table it went through.
CCorrectColor ShiftingCorrection() {
    CCorrectColor correction;
    correction.SetTables({BrightnessTable(1), BrightnessTable(2), BrightnessTable(3)});
    return correction;
}

TEST(CorrectColor, RowsGoThroughTheirChannelTables) {
    CCorrectColor correction = ShiftingCorrection();
    std::array<BYTE, 6> rgb{10, 20, 30, 253, 254, 255};
    correction.CorrectRow(rgb.data(), 24, 2);
    // The second pixel shows the clamp: 253 + 1 = 254, while 254 + 2 and 255 + 3 both stop at 255.
    EXPECT_EQ(rgb, (std::array<BYTE, 6>{11, 22, 33, 254, 255, 255}));

    std::array<BYTE, 2> grey{10, 20};
    correction.CorrectRow(grey.data(), 8, 2);
    // 8-bit rows use the red table alone, hence +3 on both bytes.
    EXPECT_EQ(grey, (std::array<BYTE, 2>{13, 23}));

    std::array<BYTE, 2> bits{10, 20};
    correction.CorrectRow(bits.data(), 4, 4);
    // At 4 bits a byte holds palette indices rather than levels, so the row must stay as it is.
    EXPECT_EQ(bits, (std::array<BYTE, 2>{10, 20}));
}

TEST(CorrectColor, PaletteEntriesGoThroughTheirChannelTables) {
    CCorrectColor correction = ShiftingCorrection();
    PALETTEENTRY entry{100, 100, 100, 7};
    correction.SetPaletteGamma(&entry, 1);
    EXPECT_EQ(entry.peRed, 103);
    EXPECT_EQ(entry.peGreen, 102);
    EXPECT_EQ(entry.peBlue, 101);
    // The flags byte is no colour and has to survive.
    EXPECT_EQ(entry.peFlags, 7);
}

TEST(CorrectColor, GammaBuildsPowerTablesAndLeavesHsvOff) {
    CCorrectColor correction;
    correction.SetValueContrast(50); // ignored while a gamma is set
    // The arguments run red, green, blue, and each gives the exponent 1 - value / 100: 0.5, 1 and
    // 2 here.
    correction.SetGamma(50, 0, -100);
    correction.BuildTables();
    EXPECT_FALSE(correction.HsvMode());
    EXPECT_EQ(correction.Tables().red[64], 128);  // 255 × (64/255)^0.5 + 0.5
    EXPECT_EQ(correction.Tables().green[64], 64); // exponent 1: the identity
    EXPECT_EQ(correction.Tables().blue[128], 64); // 255 × (128/255)^2 + 0.5 = 64.75
    EXPECT_EQ(correction.Tables().red[255], 255);
}

TEST(CorrectColor, BrightnessAloneLeavesHsvOff) {
    CCorrectColor correction;
    correction.SetBrightness(-10);
    correction.BuildTables();
    EXPECT_FALSE(correction.HsvMode());
    // 5 - 10 is clamped to 0 instead of wrapping round to 251.
    EXPECT_EQ(correction.Tables().green[5], 0);
    EXPECT_EQ(correction.Tables().green[100], 90);
}

TEST(CorrectColor, ValueContrastTurnsHsvOnAndPullsValuesTowardTheMiddle) {
    CCorrectColor correction;
    correction.SetValueContrast(50);
    correction.BuildTables();
    ASSERT_TRUE(correction.HsvMode());
    // At 50 percent a level keeps half its distance from the middle: 0 rises to 64 and 255 drops
    // to 191, with 127 staying put.
    EXPECT_EQ(correction.ValueTable()[0], 64);
    EXPECT_EQ(correction.ValueTable()[127], 127);
    EXPECT_EQ(correction.ValueTable()[255], 191);
    std::array<BYTE, 6> greys{0, 0, 0, 255, 255, 255};
    correction.CorrectRow(greys.data(), 24, 2);
    // Greys have no saturation, so all three channels simply take the new value.
    EXPECT_EQ(greys, (std::array<BYTE, 6>{64, 64, 64, 191, 191, 191}));
}

TEST(CorrectColor, SaturationOffsetReachesRowsAndPalettes) {
    CCorrectColor correction;
    correction.SetSaturation(-255);
    correction.BuildTables();
    ASSERT_TRUE(correction.HsvMode());
    std::array<BYTE, 3> pixel{50, 100, 200}; // B, G, R
    correction.CorrectRow(pixel.data(), 24, 1);
    // With saturation at 0 every channel becomes the HSV value, the largest of the three: 200.
    EXPECT_EQ(pixel, (std::array<BYTE, 3>{200, 200, 200}));
    PALETTEENTRY entry{200, 100, 50, 0};
    correction.SetPaletteGamma(&entry, 1);
    EXPECT_EQ(entry.peRed, 200);
    EXPECT_EQ(entry.peGreen, 200);
    EXPECT_EQ(entry.peBlue, 200);
}

TEST(CorrectColor, NeutralHsvKeepsColours) {
    CCorrectColor correction;
    // Contrast is a percentage and saturation an offset, so 100 and 0 are the neutral settings and
    // must not switch HSV on.
    correction.SetValueContrast(100);
    correction.SetSaturation(0);
    correction.BuildTables();
    EXPECT_FALSE(correction.HsvMode());
    std::array<BYTE, 3> pixel{50, 100, 200};
    correction.CorrectRow(pixel.data(), 24, 1);
    EXPECT_EQ(pixel, (std::array<BYTE, 3>{50, 100, 200}));
}

} // namespace
