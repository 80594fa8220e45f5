// Conversions through converter tools, on a test host whose INI lists the test converter plug-in.
#include <lacewyn/document/depth/tool_conversion.h>

#include "test_host.h"
#include "lacewyn_test_paths.h"
#include "testing/test_appcontext.h"

#include <kvapi.h>
#include <platform/module/module.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace lacewyn {
namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

constexpr char kDepthToolsLibrary[] = LACEWYN_BIN_DIR "/lacewyn_depth_test_tools.so";

Ptr<WA> ToolTestPicture() {
    Ptr<WA> wa = new WA(WA_RGB, 3, 2, nullptr, false);
    auto access = wa->GetAccess();
    // The largest byte is 30 * 8 + 1 = 241, so all 18 bytes are distinct and none wraps.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 9; ++i)
            access->GetWriteRow(y)[i] = static_cast<uint8_t>(30 * i + y);
    return wa;
}

// Gives each test a fresh host that reads a one-tool INI, along with the plug-in's own call
// counters.
class ToolConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from overwriting each other's
        // INI.
        ini_ = std::filesystem::temp_directory_path() / ("depth_tools_" + std::to_string(getpid()) + ".INI");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host reads it.
        std::ofstream(ini_) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << kDepthToolsLibrary << "\n";
        host_ = std::make_unique<kvapi::testing::TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
        // Held here so the counts survive the host unloading the library between tools.
        module_ = platform::LoadModule(kDepthToolsLibrary);
        ASSERT_TRUE(module_);
        // The plug-in exports a function that returns its three counters. The tests read them as
        // tools created, deleted and run, and they are zeroed so that each test counts from
        // nothing.
        calls_ = reinterpret_cast<int *(*)()>(platform::ModuleSymbol(module_, "DepthToolCalls"))();
        std::fill_n(calls_, 3, 0);
    }
    void TearDown() override {
        // The host goes first, while the library it may still call into is held by module_.
        host_.reset();
        platform::FreeModule(module_);
        std::filesystem::remove(ini_);
    }
    std::string ShownError(int code) {
        // Old boxes are cleared so that the returned text comes from this report; no box at all
        // gives an empty string.
        host_->ClearBoxes();
        VXErrorCode(site_, code, "depth.cpp", 1, 0);
        VXPrintErrorState(site_);
        return host_->Boxes().empty() ? std::string() : host_->Boxes().front().text;
    }

    std::filesystem::path ini_;
    std::unique_ptr<kvapi::testing::TestHost> host_;
    KV_SITE *site_ = nullptr;
    platform::Module module_{};
    int *calls_ = nullptr;
};

TEST_F(ToolConversionTest, GreyToolGivesAGreyOutputOfItsOwn) {
    const Ptr<WA> input = ToolTestPicture();
    WA *output = nullptr;
    ConvertWithTool(site_, input.get(), &output, kConvertToolTo8g);
    ASSERT_NE(output, nullptr);
    EXPECT_NE(output, input.get());
    EXPECT_EQ(output->GetType(), WA_GRAY);
    EXPECT_EQ(output->GetW(), 3);
    EXPECT_FALSE(output->IsShared()); // the parameter's reference went with the tool
    EXPECT_FALSE(input->IsShared());
    // One tool was created, deleted and run.
    EXPECT_EQ(calls_[0], 1);
    EXPECT_EQ(calls_[1], 1);
    EXPECT_EQ(calls_[2], 1);
    EXPECT_EQ(VXErrorCode(site_, 0, nullptr, 0, 1), 0); // nothing refused on the way
    output->Release();
}

TEST_F(ToolConversionTest, AToolThatProducesNothingHandsTheInputBackWithItsOwnReference) {
    const Ptr<WA> input = ToolTestPicture();
    WA *output = nullptr;
    ConvertWithTool(site_, input.get(), &output, kConvertToolTo1);
    EXPECT_EQ(output, input.get());
    // The test and the output slot now each hold a reference, and the release below drops the
    // second.
    EXPECT_TRUE(input->IsShared());
    output->Release();
    EXPECT_FALSE(input->IsShared());
    EXPECT_EQ(calls_[0], calls_[1]);
}

TEST_F(ToolConversionTest, AMissingToolHandsTheInputBackAndNamesTheConvertDll) {
    const Ptr<WA> input = ToolTestPicture();
    WA *output = nullptr;
    ConvertWithTool(site_, input.get(), &output, kConvertToolTo4p);
    EXPECT_EQ(output, input.get());
    output->Release();
    EXPECT_FALSE(input->IsShared());
    // Raises code 49 after the conversion and looks at the text the host then shows for it.
    EXPECT_NE(ShownError(49).find("'Convert DLL'"), std::string::npos);
    EXPECT_EQ(calls_[0], 0);
}

TEST_F(ToolConversionTest, ANullInputStillDeletesTheToolAndEmptiesTheSlot) {
    const Ptr<WA> previous = ToolTestPicture();
    // The slot starts out filled, so a null afterwards shows that it was cleared and not merely
    // left alone. The picture itself is kept alive by previous.
    WA *output = previous.get();
    ConvertWithTool(site_, nullptr, &output, kConvertToolTo8g);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(calls_[0], 1);
    EXPECT_EQ(calls_[1], 1);
    // The tool was created and deleted but not run, since there was nothing to convert.
    EXPECT_EQ(calls_[2], 0);
}

TEST_F(ToolConversionTest, EntryPointsRunOnTheApplicationsToolSite) {
    TestAppContext app;
    const ScopedApp scope(app);
    const Ptr<WA> input = ToolTestPicture();
    WA *output = nullptr;
    ConvertTo8g(input.get(), &output); // no site yet: nothing runs
    EXPECT_EQ(output, input.get());
    output->Release();
    EXPECT_EQ(calls_[0], 0);

    // From here on the same entry point finds a site and really converts.
    app.SetToolSite(site_);
    ConvertTo8g(input.get(), &output);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetType(), WA_GRAY);
    output->Release();
    // Each of these hands the input back with an extra reference, so every round must release it
    // or the final sharing check fails.
    for (auto convert : {ConvertTo1, ConvertTo24, ConvertTo4p, ConvertTo8p}) {
        convert(input.get(), &output);
        EXPECT_EQ(output, input.get());
        output->Release();
    }
    EXPECT_EQ(calls_[0], 2); // the grey tool and the empty one
    EXPECT_EQ(calls_[0], calls_[1]);
    EXPECT_FALSE(input->IsShared());
}

} // namespace
} // namespace lacewyn
