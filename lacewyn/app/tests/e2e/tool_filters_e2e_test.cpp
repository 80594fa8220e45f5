// The tool-based filters as the running program installs them: hand drawing in picture
// preparation, Sharpen and Smooth in the Picture menu.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/picture_preparation.h>

#include <QImage>

namespace lacewyn::e2e {
namespace {

TEST_F(ProgramTest, StartUpInstallsHandDrawingAndEnablesSharpenAndSmooth) {
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(HandDrawFilterInstalled());

    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(40, 90, 200));
    OpenPicture(WritePicture(QStringLiteral("filters.png"), picture));
    ASSERT_TRUE(RunCommand(kStartEditing));
    Settle();
    EXPECT_TRUE(Frame().Commands().State(kSharpen).enabled);
    EXPECT_TRUE(Frame().Commands().State(kSmooth).enabled);
}

} // namespace
} // namespace lacewyn::e2e
