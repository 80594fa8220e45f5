// The tool-based filters as the running program installs them: hand drawing in picture
// preparation, Sharpen and Smooth in the Picture menu, each only when its tool is registered.
#include "program_fixture.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/picture_preparation.h>
#include <lacewyn/picture/tool_filters.h>

#include <kvapi.h>

#include <QImage>

namespace lacewyn::e2e {
namespace {

// Hand drawing is offered only when its tool is registered on the program's site.
TEST_F(ProgramTest, StartUpInstallsTheHandDrawingFilterWhenItsToolIsThere) {
    ASSERT_TRUE(StartProgram());
    KV_SITE *site = App().ToolSite();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(HandDrawFilterInstalled(), VXGetRegToolIDNumber(site, kHandDrawingTool) > 0);
}

TEST_F(ProgramTest, SharpenAndSmoothAreEnabledInPictureEditingOnlyWhenTheirToolIsThere) {
    ASSERT_TRUE(StartProgram());
    KV_SITE *site = App().ToolSite();
    ASSERT_NE(site, nullptr);
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(qRgb(120, 60, 30));
    OpenPicture(WritePicture(QStringLiteral("filters.png"), picture));
    ASSERT_TRUE(Document().m_pPicture);
    if (!Document().m_bPictureEditing) {
        ASSERT_TRUE(RunCommand(kStartEditing));
    }
    EXPECT_EQ(Frame().Commands().State(kSharpen).enabled, VXGetRegToolIDNumber(site, kSharpenTool) > 0);
    EXPECT_EQ(Frame().Commands().State(kSmooth).enabled, VXGetRegToolIDNumber(site, kSmoothTool) > 0);
}

} // namespace
} // namespace lacewyn::e2e
