// The colour-depth conversion and the tool site, as the running program installs them.
#include "program_fixture.h"

#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/depth/tool_conversion.h>
#include <lacewyn/hostsite/host_site.h>
#include <lacewyn/picture/depth_conversion_hook.h>

namespace lacewyn::e2e {
namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

TEST_F(ProgramTest, StartUpInstallsTheDepthConversionAndTheToolSite) {
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(InstalledDepthConversion(), &ConvertWADepth);
    EXPECT_EQ(Context().ToolSite(), &HostSite());

    // A red picture to four bits through the hook, as picture routines reach it.
    const Ptr<WA> red = new WA(WA_RGB, 4, 2, nullptr, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            red->GetAccess()->SetPixel(x, y, 255, 0, 0); // red, green, blue
    WA *four = InstalledDepthConversion()(red.get(), 4, true, true, nullptr, nullptr);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetType(), WA_4BIT);
    PALETTEENTRY first{};
    four->GetPaletteEntries(0, 1, &first);
    EXPECT_EQ(first.peRed, 255);
    EXPECT_EQ(first.peBlue, 0);
    four->Release();

    // The program's tool plug-ins register no converter: the input comes back.
    WA *grey = nullptr;
    ConvertTo8g(red.get(), &grey);
    EXPECT_EQ(grey, red.get());
    grey->Release();
}

} // namespace
} // namespace lacewyn::e2e
