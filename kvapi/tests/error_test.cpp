// The per-site error state through the exports.
#include "test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using kvapi::testing::TestHost;

namespace {

class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = fs::temp_directory_path() / ("kvapi_errors_" + std::to_string(getpid()) + ".INI");
        std::ofstream(ini_) << "[TOOLS]\nTOOLNUMBER=0\n";
        host_ = std::make_unique<TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
    }
    void TearDown() override {
        host_.reset();
        fs::remove(ini_);
    }
    fs::path ini_;
    std::unique_ptr<TestHost> host_;
    KV_SITE *site_ = nullptr;
};

TEST_F(ErrorTest, RecordKeepsThePendingErrorWhenAsked) {
    EXPECT_EQ(VXErrorCode(site_, 0, "a.cpp", 1, 0), 0);
    EXPECT_EQ(VXErrorCode(site_, 104, "/src/Toolreg.cpp", 10, 0), 104);
    EXPECT_EQ(VXErrorCode(site_, 16, "b.cpp", 2, 1), 104);
    EXPECT_EQ(VXErrorCode(site_, 16, "b.cpp", 2, 0), 16);
    VXResetError(site_);
    EXPECT_EQ(VXErrorCode(site_, 0, nullptr, 0, 1), 0);
}

TEST_F(ErrorTest, FrozenStateIgnoresRecordsUntilThawed) {
    VXSetErrorCode(site_, 49, "x.cpp", 3, 0);
    EXPECT_EQ(VXFreezeError(site_), 1);
    EXPECT_EQ(VXFreezeError(site_), 2);
    EXPECT_EQ(VXErrorCode(site_, 16, "y.cpp", 4, 0), 16); // answers its own code, records nothing
    EXPECT_EQ(VXUnfreezeError(site_), 1);
    EXPECT_EQ(VXUnfreezeError(site_), 0);
    EXPECT_EQ(VXUnfreezeError(site_), 0);
    EXPECT_EQ(VXErrorCode(site_, 16, "y.cpp", 4, 1), 49);
}

TEST_F(ErrorTest, RegistrationBoxesNeverReadTheArgumentAsAFormat) {
    struct Case {
        int code;
        const char *argument;
        const char *text;
    };
    const Case cases[] = {
        {48, "%s%n%d.so", "Registration ERROR:\nCan't load tool DLL '%s%n%d.so'!"},
        {49, "p.so", "Registration ERROR:\nNo entry point in tool DLL 'p.so'!"},
        {50, "q.so", "Registration ERROR:\nCan't register tool DLL 'q.so'!"},
        {7, "r.so", "Registration ERROR:\nUnknown internal error!"},
    };
    host_->SetHostName("Lacewyn");
    for (const Case &c : cases) {
        host_->ClearBoxes();
        EXPECT_EQ(VXRegisterErrorHandler(site_, c.code, c.argument), 1);
        ASSERT_EQ(host_->Boxes().size(), 1u);
        EXPECT_EQ(host_->Boxes()[0].text, c.text);
        EXPECT_EQ(host_->Boxes()[0].caption, "Lacewyn");
        EXPECT_EQ(host_->Boxes()[0].detail, std::to_string(c.code));
    }
}

TEST(ErrorWithoutSite, AnswersZeroAndDoesNothing) {
    KV_SITE site{};
    EXPECT_EQ(VXErrorCode(&site, 5, "a", 1, 0), 0);
    EXPECT_EQ(VXFreezeError(&site), 0);
    VXSetErrorString(&site, 0, "x");
    VXFreeSitePrivateData(&site);
    VXFreeSitePrivateData(nullptr);
    EXPECT_EQ(VXInitSitePrivateData(nullptr), 0);
}

} // namespace
