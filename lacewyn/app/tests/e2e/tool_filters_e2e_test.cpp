// The tool-based filters as the running program installs them: hand drawing in picture
// preparation (Sharpen and Smooth: the service table test).
#include "program_fixture.h"

#include <lacewyn/document/doc/picture_preparation.h>

namespace lacewyn::e2e {
namespace {

TEST_F(ProgramTest, StartUpInstallsTheHandDrawingFilter) {
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(HandDrawFilterInstalled());
}

} // namespace
} // namespace lacewyn::e2e
