// The tool-based filters as the running program installs them: hand drawing in picture
// preparation (Sharpen and Smooth: the service table test).
#include "program_fixture.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/picture_preparation.h>
#include <lacewyn/picture/tool_filters.h>

#include <kvapi.h>

namespace lacewyn::e2e {
namespace {

// Hand drawing is offered only when its tool is registered on the program's site.
TEST_F(ProgramTest, StartUpInstallsTheHandDrawingFilterWhenItsToolIsThere) {
    ASSERT_TRUE(StartProgram());
    KV_SITE *site = App().ToolSite();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(HandDrawFilterInstalled(), VXGetRegToolIDNumber(site, kHandDrawingTool) > 0);
}

} // namespace
} // namespace lacewyn::e2e
