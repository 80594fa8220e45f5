// The tool runner and the filters over a test host whose tools are the runner's test plug-in.
#include "plugins/runner_log.h"
#include "run_host.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/picture/tool_runner.h>

#include <kvapi.h>
#include <kvfrg/kvfrg.h>
#include <platform/module/module.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using KvWA2000::Ptr;
using KvWA2000::WA;

namespace {

// Fills whole rows, padding included, with bytes that differ from their neighbours, so a shifted
// or missing pixel shows up in a comparison.
Ptr<WA> Picture(int type, int width, int height) {
    Ptr<WA> wa = new WA(type, width, height, nullptr, false);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < wa->GetBPLine(); ++i)
            access->GetWriteRow(y)[i] = static_cast<uint8_t>(31 + y * 7 + i * 13);
    return wa;
}

bool SameBytes(WA &a, WA &b) {
    auto ra = a.GetReadAccess(), rb = b.GetReadAccess();
    // Rounds the row's bits up to whole bytes and leaves out the padding, whose content may
    // differ. Five pixels of 24 bits give (120 + 7) / 8 = 15 bytes.
    const int bytes = (a.GetW() * a.GetBPP() + 7) / 8;
    for (int y = 0; y < a.GetH(); ++y)
        if (std::memcmp(ra->GetReadRow(y), rb->GetReadRow(y), bytes) != 0)
            return false;
    return true;
}

// The test tools mark their work by turning each byte b into 255 - b, so this tells that a tool
// ran over the whole picture exactly once; a second pass would restore the original.
bool Inverted(WA &result, WA &original) {
    auto r = result.GetReadAccess(), o = original.GetReadAccess();
    const int bytes = (result.GetW() * result.GetBPP() + 7) / 8;
    for (int y = 0; y < result.GetH(); ++y)
        for (int i = 0; i < bytes; ++i)
            if (r->GetReadRow(y)[i] != 255 - o->GetReadRow(y)[i])
                return false;
    return true;
}

// Gives each test its own host, configured by a temporary INI file that lists the test plug-in as
// its one tool library. The plug-in records the calls it gets in a RunnerToolLog, which the tests
// read through log_ to see which parameters were set and whether a tool was begun.
class ToolRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        ini_ = fs::temp_directory_path() / ("picture_runner_" + std::to_string(getpid()) + ".INI");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host is started on it.
        std::ofstream(ini_) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << LACEWYN_BIN_DIR
                            << "/picture_test_runner_tools.so\n";
        host_ = std::make_unique<kvapi::testing::TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
        run_ = std::make_unique<kvapi::testing::RunHost>(site_);
        // The tests need this load to give the same copy of the library that the host uses;
        // otherwise log_ would point at a record the tools never write to.
        module_ = platform::LoadModule(LACEWYN_BIN_DIR "/picture_test_runner_tools.so");
        ASSERT_TRUE(module_);
        // The record belongs to the library, so log_ is valid until FreeModule. It is cleared here
        // so that counts left from an earlier test cannot leak in.
        log_ = reinterpret_cast<RunnerToolLog *(*)()>(platform::ModuleSymbol(module_, "RunnerToolLogOf"))();
        *log_ = {};
    }
    // Goes backwards through SetUp: run_ was built on the host's site and goes first, then the
    // host, and the library is let go after both.
    void TearDown() override {
        run_.reset();
        host_.reset();
        platform::FreeModule(module_);
        fs::remove(ini_);
    }
    int Pending() { return VXErrorCode(site_, 0, nullptr, 0, 1); }

    fs::path ini_;
    std::unique_ptr<kvapi::testing::TestHost> host_;
    std::unique_ptr<kvapi::testing::RunHost> run_;
    KV_SITE *site_ = nullptr;
    platform::Module module_ = nullptr;
    RunnerToolLog *log_ = nullptr;
};

TEST_F(ToolRunnerTest, SmoothSetsOnlyNine) {
    Ptr<WA> picture = Picture(16, 5, 4);
    const lacewyn::OwnedWorkArea result = lacewyn::SmoothWA(site_, picture.get());
    ASSERT_TRUE(result);
    ASSERT_EQ(log_->sets, 1);
    EXPECT_EQ(log_->ids[0], 0);
    EXPECT_EQ(log_->values[0], 9);
}

TEST_F(ToolRunnerTest, HandDrawingAndSharpenSetThreeThreeZeroZero) {
    using SiteFilter = lacewyn::OwnedWorkArea (*)(KV_SITE *, const WA *);
    // The casts settle on the signature that takes a site, since an overloaded name has no single
    // type in a braced list. The log is cleared for each filter, or the second would count eight
    // sets instead of four.
    for (SiteFilter filter : {SiteFilter(&lacewyn::HandDrawWA), SiteFilter(&lacewyn::SharpenWA)}) {
        *log_ = {};
        Ptr<WA> picture = Picture(16, 5, 4);
        const lacewyn::OwnedWorkArea result = filter(site_, picture.get());
        ASSERT_TRUE(result);
        ASSERT_EQ(log_->sets, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(log_->ids[i], i);
            EXPECT_EQ(log_->values[i], i < 2 ? 3 : 0);
        }
    }
}

TEST_F(ToolRunnerTest, FilterChangesItsCopyAndLeavesTheSourceAlone) {
    Ptr<WA> picture = Picture(16, 6, 3);
    // The copy is taken before the filter runs, so a filter that wrote into its source would be
    // noticed by SameBytes.
    Ptr<WA> original = new WA(*picture, false);
    const lacewyn::OwnedWorkArea result = lacewyn::SharpenWA(site_, picture.get());
    ASSERT_TRUE(result);
    EXPECT_TRUE(Inverted(*result, *original));
    EXPECT_TRUE(SameBytes(*picture, *original));
}

TEST_F(ToolRunnerTest, FiltersAnswerNullWithoutASite) {
    Ptr<WA> picture = Picture(16, 2, 2);
    EXPECT_FALSE(lacewyn::HandDrawWA(nullptr, picture.get()));
    EXPECT_FALSE(lacewyn::SmoothWA(picture.get())); // no application, so no site
}

TEST_F(ToolRunnerTest, AnUnregisteredToolFailsAndTheFilterAnswersNull) {
    Ptr<WA> picture = Picture(16, 2, 2);
    // The return value says just that the run failed; the reason is read afterwards from
    // LastToolStatus, 51 for a name no tool has registered.
    EXPECT_EQ(lacewyn::RunToolOnWA(site_, "no_such_tool", picture.get(), "", "", nullptr), 0);
    EXPECT_EQ(lacewyn::LastToolStatus(), 51);
}

TEST_F(ToolRunnerTest, InPlaceInsideTheSelectionOnly) {
    Ptr<WA> picture = Picture(8, 6, 5);
    Ptr<WA> original = new WA(*picture, false);
    // The rectangle is left, top, width, height: it covers columns 1 and 2 and rows 1 to 3, as the
    // test for inside spells out below.
    const VXRect rect{1, 1, 2, 3};
    FRAGMENT selection = CreateRectFrg(&rect, 0);
    ASSERT_EQ(lacewyn::RunToolOnWA(site_, "kv_focus", picture.get(), "9", "%d", selection), 1);
    // The selection still belongs to the caller after the run and has to be deleted here.
    DeleteFragment(selection);
    auto r = picture->GetReadAccess(), o = original->GetReadAccess();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 4;
            const int old = o->GetReadRow(y)[x];
            EXPECT_EQ(r->GetReadRow(y)[x], inside ? 255 - old : old) << x << "," << y;
        }
}

TEST_F(ToolRunnerTest, WholePictureToolCopiesItsOutputOverThePicture) {
    Ptr<WA> picture = Picture(16, 4, 3);
    Ptr<WA> original = new WA(*picture, false);
    // This tool produces a separate output picture, yet RunToolOnWA leaves the result in the
    // picture passed in, so callers need not know which form a tool has.
    ASSERT_EQ(lacewyn::RunToolOnWA(site_, "rt_whole", picture.get(), "", "", nullptr), 1)
        << lacewyn::LastToolStatus();
    EXPECT_TRUE(Inverted(*picture, *original));
}

TEST_F(ToolRunnerTest, RunForOutputHandsTheOutputOverAndLeavesThePicture) {
    Ptr<WA> picture = Picture(16, 4, 3);
    Ptr<WA> original = new WA(*picture, false);
    WA *output = nullptr;
    ASSERT_EQ(lacewyn::RunToolForOutput(site_, "rt_whole", picture.get(), &output, "", ""), 1)
        << lacewyn::LastToolStatus();
    ASSERT_NE(output, nullptr);
    // RunToolForOutput hands ownership to the caller; the holder frees the picture when the test
    // ends.
    const lacewyn::OwnedWorkArea held(output);
    EXPECT_TRUE(Inverted(*output, *original));
    EXPECT_TRUE(SameBytes(*picture, *original));
}

TEST_F(ToolRunnerTest, RunForOutputRefusesAnInPlaceTool) {
    Ptr<WA> picture = Picture(16, 4, 3);
    // Starts from a pointer that is not null, so finding null afterwards proves the runner cleared
    // it on refusal. The value is never followed.
    WA *output = reinterpret_cast<WA *>(1);
    EXPECT_EQ(lacewyn::RunToolForOutput(site_, "kv_focus", picture.get(), &output, "", ""), 0);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(lacewyn::LastToolStatus(), 114);
}

TEST_F(ToolRunnerTest, FormsThreeToFiveAreRefusedWithoutRunning) {
    for (const char *name : {"rt_form3", "rt_form4", "rt_form5"}) {
        Ptr<WA> picture = Picture(16, 4, 3);
        Ptr<WA> original = new WA(*picture, false);
        EXPECT_EQ(lacewyn::RunToolOnWA(site_, name, picture.get(), "", "", nullptr), 0) << name;
        EXPECT_EQ(lacewyn::LastToolStatus(), 114) << name;
        EXPECT_TRUE(SameBytes(*picture, *original)) << name;
    }
    // No tool was begun for any of the three names, so the refusal with 114 comes before the
    // tool's own code starts working on the picture.
    EXPECT_EQ(log_->begins, 0);
}

// The separate result comes back through kvapi's "#Insert_Tool", centred on the whole picture.
TEST_F(ToolRunnerTest, SeparateResultIsInsertedThroughTheInsertTool) {
    // Runs a grey and a 24-bit picture through the same path; the log is cleared after each, so
    // one begin is expected both times.
    for (int type : {8, 16}) {
        Ptr<WA> picture = Picture(type, 5, 4);
        Ptr<WA> original = new WA(*picture, false);
        ASSERT_EQ(lacewyn::RunToolOnWA(site_, "rt_separate", picture.get(), "", "", nullptr), 1)
            << type << " status " << lacewyn::LastToolStatus();
        EXPECT_EQ(log_->begins, 1);
        EXPECT_TRUE(Inverted(*picture, *original)) << type;
        *log_ = {};
    }
}

// A tool whose -23 holds two points has its result inserted at their difference, (2, 1) here.
TEST_F(ToolRunnerTest, SeparateResultIsInsertedWhereItsPlacementPointsSay) {
    Ptr<WA> picture = Picture(8, 6, 5);
    Ptr<WA> original = new WA(*picture, false);
    ASSERT_EQ(lacewyn::RunToolOnWA(site_, "rt_placed", picture.get(), "", "", nullptr), 1)
        << lacewyn::LastToolStatus();
    auto r = picture->GetReadAccess(), o = original->GetReadAccess();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The inverted result is moved right by 2 and down by 1: pixel (2, 1) shows the
            // inverse of (0, 0), and (5, 4) that of (3, 3). Columns 0 and 1 and row 0 keep their
            // old values, and what passes the right and bottom edges is cut off.
            const int expected = x >= 2 && y >= 1 ? 255 - o->GetReadRow(y - 1)[x - 2] : o->GetReadRow(y)[x];
            EXPECT_EQ(r->GetReadRow(y)[x], expected) << x << "," << y;
        }
}

} // namespace
