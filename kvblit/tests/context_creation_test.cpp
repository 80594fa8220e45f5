/*
 * Checks what a newly created drawing context looks like before anything is painted. The
 * parameterised test crosses three display descriptions with seven work-area types: the display
 * decides the context class, while the type decides the default draw options. Separate tests cover
 * the rejection of a null work area, creation without a display description, and the initial
 * transform, in which client rows run down and work-area rows run up.
 */
#include "kvblit_test_support.h"
#include "option_rules.h"

#include <gtest/gtest.h>

using namespace kvblit_test;

TEST(KvblitRecords, DefaultsAreTrueColourWithoutDitheringAndNeutralGamma) {
    const KV_CDOPTFV fv;
    EXPECT_EQ(KV_CDOPT(fv), KV_CDOPT(1, 0, 16777216, 1));
    EXPECT_EQ(fv.fastView, 1);
    EXPECT_EQ(KV_MG(), KV_MG(100, 100, 100));
}

struct ClassCase {
    const char *name;
    kvblit::DisplayCaps caps;
    int type;
    KV_CDOPTFV defaults;
};

class KvblitContextClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(KvblitContextClass, CapabilitiesPickTheClassAndTypePicksTheDefaults) {
    const ClassCase &c = GetParam();
    // Only the 4-bit and 8-bit types are built with a palette here. Zeroed entries are enough
    // because the test reads options and layer state and paints nothing.
    PALETTEENTRY palette[256] = {};
    WaPtr wa(c.type == WA_4BIT || c.type == WA_8BIT ? new WA(c.type, 4, 3, palette) : new WA(c.type, 4, 3));
    ContextPtr context = MakeContext(wa.get(), nullptr, c.caps);
    ASSERT_TRUE(context);
    // The expected class comes from ChooseContextKind, so this proves that the factory agrees with
    // the chooser, not which kind a particular display gets.
    switch (kvblit::ChooseContextKind(c.caps)) {
    case kvblit::ContextKind::Svga:
        EXPECT_TRUE(dynamic_cast<kvblit::KV_SVGACONTEXT *>(context.get()));
        EXPECT_EQ(context->IsGammaAvailable(), 1);
        break;
    case kvblit::ContextKind::Vga:
        EXPECT_TRUE(dynamic_cast<kvblit::KV_VGACONTEXT *>(context.get()));
        EXPECT_EQ(context->IsGammaAvailable(), 0);
        break;
    case kvblit::ContextKind::TrueColour:
        EXPECT_TRUE(dynamic_cast<kvblit::KV_TRCLRCONTEXT *>(context.get()));
        EXPECT_EQ(context->IsGammaAvailable(), 1);
        break;
    }
    EXPECT_EQ(context->GetDrawOptions(), c.defaults);
    EXPECT_EQ(context->IsPaintable(), 1);
    // An empty layer list reports its end markers: -2 as the first layer and -1 as the last.
    EXPECT_EQ(context->GetFirstLayer(), -2);
    EXPECT_EQ(context->GetLastLayer(), -1);
    EXPECT_EQ(context->GetNumberOfLayers(), 0);
}

// Builds 3 x 7 = 21 cases. The expected options are attached to the type alone, so a display that
// altered them would fail.
std::vector<ClassCase> ClassCases() {
    const std::pair<const char *, kvblit::DisplayCaps> displays[] = {
        {"TrueColour32", kTrueColour32}, {"Palette256Reserved20", kPalette256}, {"FourBit", kFourBit}};
    const std::pair<int, KV_CDOPTFV> types[] = {
        {WA_1BIT, {0, 1, 2, 2, 1}},        {WA_4BIT, {1, 1, 16, 3, 1}},
        {WA_8BIT, {1, 1, 256, 3, 1}},      {WA_GRAY, {1, 0, 16777216, 1, 1}},
        {WA_RGB, {1, 0, 16777216, 1, 1}},  {WA_16GRAY, {1, 0, 16777216, 1, 1}},
        {WA_48RGB, {1, 0, 16777216, 1, 1}}};
    std::vector<ClassCase> out;
    for (const auto &[name, caps] : displays)
        for (const auto &[type, defaults] : types)
            out.push_back({name, caps, type, defaults});
    return out;
}

INSTANTIATE_TEST_SUITE_P(DisplaysAndTypes, KvblitContextClass, ::testing::ValuesIn(ClassCases()),
                         [](const auto &info) {
                             // gtest needs unique names; each type occurs once per display, so the
                             // pair is enough.
                             return std::string(info.param.name) + "_Type" + std::to_string(info.param.type);
                         });

TEST(KvblitContextCreation, NullWorkAreaThrowsBadParams) {
    EXPECT_THROW(WACreateDrawContext(nullptr, nullptr), bltbadparams);
    EXPECT_THROW(kvblit::CreateDrawContextFor(kPalette256, nullptr, nullptr), bltbadparams);
}

TEST(KvblitContextCreation, WithoutGuiApplicationTheDisplayIsTrueColour) {
    WaPtr wa(new WA(WA_RGB, 2, 2));
    ContextPtr context(WACreateDrawContext(wa.get(), nullptr));
    ASSERT_TRUE(context);
    EXPECT_TRUE(dynamic_cast<kvblit::KV_TRCLRCONTEXT *>(context.get()));
}

TEST(KvblitContextCreation, NewContextMapsThePictureOneToOneWithYUpward) {
    WaPtr wa(new WA(WA_RGB, 5, 4));
    ContextPtr context = MakeContext(wa.get());
    // Both conversions rewrite the point in place. In a picture 4 rows high, client row 0 is
    // work-area row 4 - 1 - 0 = 3, and the way back must give (0, 0).
    POINT p{0, 0};
    context->ClientToWA(p, KVXF_MODE_CENTRE);
    EXPECT_EQ(p.y, 3);
    EXPECT_EQ(Base(*context).imageRect(), QRect(0, 0, 5, 4));
    POINT back = p;
    context->WAToClient(back, KVXF_MODE_CENTRE);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
}
