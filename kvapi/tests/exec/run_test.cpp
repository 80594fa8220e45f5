// Runs of the test tools through VXToolExecute with the fake document, window and progress.
#include "run_host.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <kvapi_exec.h>
#include <kvapi_run_notice.h>
#include <kvfrg/kvfrg.h>
#include <platform/module/module.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using kvapi::testing::FakeLayer;
using kvapi::testing::RunHost;
using kvapi::testing::TestHost;
using KvWA2000::Ptr;
using KvWA2000::WA;

namespace {

// Positions in the three-element counter array that Tool() fetches from the tool module.
enum : int { kBegins = 0, kEnds = 1, kRows = 2 };
// Bits for parameter 1 of kvtest_faulty. They can be combined: failing both in row 2 and at the
// end is 1 | 2 = 3.
enum : int32_t { kFailRow2 = 1, kFailEnd = 2, kFailBegin = 4 };

// Fills whole lines, padding included, so the same loop serves every pixel type. Different seeds
// give different pictures: the first byte is 31 for seed 1 and 62 for seed 2.
Ptr<WA> Picture(int type, int width, int height, int seed = 1) {
    Ptr<WA> wa = new WA(type, width, height, nullptr, false);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < wa->GetBPLine(); ++i)
            access->GetWriteRow(y)[i] = static_cast<uint8_t>(seed * 31 + y * 7 + i * 13);
    return wa;
}

// In-place runs overwrite their picture, so the tests keep a separate area to compare with;
// another Ptr to the same area would change along with it.
Ptr<WA> Copy(const Ptr<WA> &wa) {
    return new WA(*wa, false);
}

bool SamePixels(WA &a, WA &b) {
    if (a.GetW() != b.GetW() || a.GetH() != b.GetH() || a.GetType() != b.GetType())
        return false;
    auto ra = a.GetReadAccess(), rb = b.GetReadAccess();
    // Leaves line padding out of the comparison and rounds a partly used byte up: 7 pixels of 4
    // bits are 28 bits, so 4 bytes are compared.
    const int bytes = (a.GetW() * a.GetBPP() + 7) / 8;
    for (int y = 0; y < a.GetH(); ++y)
        if (std::memcmp(ra->GetReadRow(y), rb->GetReadRow(y), bytes) != 0)
            return false;
    return true;
}

// Whether every byte of the 24-bit picture is the inverse of the original's inside rect and
// equal outside.
bool InvertedInside(WA &result, WA &original, const RECT &rect) {
    auto r = result.GetReadAccess(), o = original.GetReadAccess();
    for (int y = 0; y < result.GetH(); ++y)
        for (int x = 0; x < result.GetW(); ++x)
            for (int b = 0; b < 3; ++b) {
                // Right and bottom are exclusive here, whereas selections are given as width and
                // height: selection {3, 2, 5, 4} corresponds to the rectangle {3, 2, 8, 6}.
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                const uint8_t want = inside ? 255 - o->GetReadRow(y)[3 * x + b] : o->GetReadRow(y)[3 * x + b];
                if (r->GetReadRow(y)[3 * x + b] != want)
                    return false;
            }
    return true;
}

// Gives each test its own host, site and tool registry. Tests make tools through Tool() or
// InPlace(), set parameters by number, run them, and then read the counters, the pictures and the
// fake document in run_.
class RunTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id keeps test processes running at the same time from overwriting each
        // other's file.
        ini_ = fs::temp_directory_path() / ("kvapi_runs_" + std::to_string(getpid()) + ".INI");
        std::ofstream(ini_) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << LACEWYN_BIN_DIR
                            << "/kvapi_test_run_tools.so\n";
        host_ = std::make_unique<TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
        run_ = std::make_unique<RunHost>(site_);
    }
    // The order matters: tools are deleted while their site still exists, then the run host built
    // on that site goes, and the test host that supplied the site goes last.
    void TearDown() override {
        for (KV_TOOL *tool : tools_)
            VXDeleteTool(site_, tool);
        run_.reset();
        host_.reset();
        fs::remove(ini_);
    }

    // Creates a tool that TearDown will delete, and points calls_ at the counters exported by the
    // tool's module. The counters are zeroed here, so a test must create its tool before the run
    // it counts, and creating another tool starts the counts again.
    KV_TOOL *Tool(const char *name) {
        KV_TOOL *tool = VXCreateTool(site_, name);
        EXPECT_NE(tool, nullptr) << name;
        tools_.push_back(tool);
        auto module = VXGetRegToolModule(site_, kvapi::KvToolKey(tool->toolId), kKvKeyNumber);
        calls_ = reinterpret_cast<int *(*)()>(platform::ModuleSymbol(module, "KvTestCalls"))();
        std::fill_n(calls_, 3, 0);
        return tool;
    }
    // The call takes the address of the pointer, not the pointer. A failed ASSERT in these setters
    // leaves only the setter; the test itself goes on.
    void SetWA(KV_TOOL *tool, int id, WA *wa) {
        ASSERT_EQ(VXSetParameterByRef(site_, tool, id, 0, &wa), 0) << id;
    }
    void SetInt(KV_TOOL *tool, int id, int32_t value) {
        ASSERT_EQ(VXSetParameter(site_, tool, id, 0, &value), 0) << id;
    }
    // The value starts as zero or null and the call's answer is not looked at, so a parameter that
    // is not filled in reads as zero. T must match the parameter's real type, because the call
    // writes through a plain address.
    template <typename T> T Get(KV_TOOL *tool, int id) {
        T value{};
        VXGetParameter(site_, tool, id, 0, &value);
        return value;
    }
    // Takes the edge in tenths for the fragment and passes whole units in parameter -13: 20
    // becomes 2, and anything below 10 becomes 0. The local fragment is deleted once the parameter
    // is set, so the tool does not depend on the caller's handle.
    void SetSelection(KV_TOOL *tool, VXRect rect, int edgeTenths = 0) {
        FRAGMENT fragment = CreateRectFrg(&rect, 0);
        if (edgeTenths)
            SetSmoothEdge(fragment, edgeTenths, 0, nullptr);
        ASSERT_EQ(VXSetParameterByRef(site_, tool, -6, 0, &fragment), 0);
        DeleteFragment(fragment);
        SetInt(tool, -13, edgeTenths / 10);
    }
    // A selection tool in place on picture, rect selected, no progress.
    KV_TOOL *InPlace(const char *name, WA *picture, VXRect rect) {
        // Parameter -4 is the input, -7 the run mode and -9 the switch that turns progress off.
        // Tests that need progress set -9 back to 0 afterwards.
        KV_TOOL *tool = Tool(name);
        SetWA(tool, -4, picture);
        SetInt(tool, -7, 1);
        SetInt(tool, -9, 1);
        SetSelection(tool, rect);
        return tool;
    }
    int Pending() { return VXErrorCode(site_, 0, nullptr, 0, 1); }

    fs::path ini_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<RunHost> run_;
    KV_SITE *site_ = nullptr;
    // Every tool made by Tool(), kept so that TearDown can delete it.
    std::vector<KV_TOOL *> tools_;
    // Borrowed from the tool module and null until Tool() has been called.
    int *calls_ = nullptr;
};

TEST_F(RunTest, SelectionRunInvertsTheRectangleOnEveryType) {
    for (int type : {8, 16, 32, 64}) {
        Ptr<WA> picture = Picture(type, 9, 7);
        Ptr<WA> original = Copy(picture);
        // Columns 2 to 5 and rows 1 to 3. The tool is called for those three rows only, not for
        // all seven.
        KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {2, 1, 4, 3});
        ASSERT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0) << type;
        EXPECT_EQ(calls_[kRows], 3);
        auto r = picture->GetReadAccess(), o = original->GetReadAccess();
        // Types 32 and 64 hold two-byte samples, so their inverse is taken from 65535 and the loop
        // below steps two bytes at a time.
        const int bytesPerPixel = picture->GetBPP() / 8, max = type == 32 || type == 64 ? 65535 : 255;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
                for (int b = 0; b < bytesPerPixel; b += max == 255 ? 1 : 2) {
                    // Two-byte samples have the low byte first: 0x34, 0x12 reads as 0x1234, whose
                    // inverse is 0xEDCB.
                    auto sample = [&](const uint8_t *row) {
                        return max == 255 ? row[x * bytesPerPixel + b]
                                          : row[x * bytesPerPixel + b] | row[x * bytesPerPixel + b + 1] << 8;
                    };
                    const int old = sample(o->GetReadRow(y));
                    EXPECT_EQ(sample(r->GetReadRow(y)), inside ? max - old : old)
                        << type << " " << x << "," << y;
                }
            }
    }
}

TEST_F(RunTest, OnePixelPicture) {
    Ptr<WA> picture = Picture(16, 1, 1);
    Ptr<WA> original = Copy(picture);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 1, 1});
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(InvertedInside(*picture, *original, {0, 0, 1, 1}));
}

// The identity over a feathered selection, with row widths that are not a multiple of the
// loop's step and down to one pixel, leaves every type as it was.
TEST_F(RunTest, FeatheredIdentityLeavesEveryTypeUnchanged) {
    for (int type : {8, 16, 32, 64})
        for (const auto &[width, height] : {std::pair{1, 1}, {9, 7}, {23, 5}}) {
            Ptr<WA> picture = Picture(type, width, height);
            Ptr<WA> original = Copy(picture);
            KV_TOOL *tool = InPlace("kvtest_identity", picture.get(), {0, 0, width, height});
            // Replaces the whole-picture selection set by InPlace. The edge of 2 widens the rows
            // to the full height: at 9 by 7 the selection covers rows 1 to 4, which grow to -1 to
            // 6 and are cut to 0 to 6, hence seven row calls.
            SetSelection(tool, {1, 1, width / 2 + 1, height / 2 + 1}, 20);
            ASSERT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0) << type << " " << width;
            EXPECT_EQ(calls_[kRows], height) << type << " " << width;
            EXPECT_TRUE(SamePixels(*picture, *original)) << type << " " << width;
        }
}

// A nonzero answer from the main window becomes the run's result, and the tool is not even begun.
TEST_F(RunTest, HostVetoAnswersAndLeavesTheToolAlone) {
    int argc = 1;
    char name[] = "run_test";
    char *argv[] = {name};
    // Qt needs the application object before any widget is made.
    QApplication app(argc, argv);
    struct Vetoing : QWidget {
        bool event(QEvent *e) override {
            // Only the run notice is intercepted; other events keep their normal handling.
            if (e->type() != kKvRunNoticeEvent)
                return QWidget::event(e);
            auto *notice = static_cast<KvRunNoticeEvent *>(e);
            seenMode = notice->notice.mode;
            notice->answer = 7;
            return true;
        }
        int seenMode = -1;
    } window;
    run_->mainWindow = &window;
    Ptr<WA> picture = Picture(16, 5, 5);
    Ptr<WA> original = Copy(picture);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 5, 5});
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 7);
    // The window is told the run's mode, the fourth argument of VXToolExecute.
    EXPECT_EQ(window.seenMode, 2);
    EXPECT_EQ(calls_[kBegins], 0);
    EXPECT_TRUE(SamePixels(*picture, *original));
    // A run with a per-row callback (the preview's) sends no notice.
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, [](KV_SITE *, KV_TOOL *) {}), 0);
    // One begin after two runs: it belongs to the second, so the refused run added none.
    EXPECT_EQ(calls_[kBegins], 1);
    // The window is a local variable, so the host must let go of it before the test returns.
    run_->mainWindow = nullptr;
}

// A flag that is already set still gets a matched begin and end, and the answer is 0. Cancelling
// once rows are under way answers 1, as the next test shows.
TEST_F(RunTest, CancelledBeforeTheRowsCallsBeginAndEndOnly) {
    Ptr<WA> picture = Picture(16, 5, 5);
    Ptr<WA> original = Copy(picture);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 5, 5});
    int cancel = 1;
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, &cancel, nullptr), 0);
    EXPECT_EQ(calls_[kBegins], 1);
    EXPECT_EQ(calls_[kEnds], 1);
    EXPECT_EQ(calls_[kRows], 0);
    EXPECT_TRUE(SamePixels(*picture, *original));
}

TEST_F(RunTest, CancelDuringTheRowsAborts) {
    Ptr<WA> picture = Picture(16, 5, 8);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 5, 8});
    // The callback is a plain function pointer and its lambda cannot capture, so what it shares
    // with the test must be static. Statics keep their values, hence the explicit resets.
    static std::atomic<int> rows;
    static int cancel;
    rows = 0;
    cancel = 0;
    const int answer = VXToolExecute(site_, tool, 0, 2, &cancel, [](KV_SITE *, KV_TOOL *) {
        // Call 1 precedes the rows, call 2 follows the first row and call 3 the second, so exactly
        // two rows are processed before the flag is seen.
        if (++rows == 3) // the first call comes before the rows
            cancel = 1;
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(calls_[kRows], 2);
    EXPECT_EQ(calls_[kEnds], 1);
}

TEST_F(RunTest, ProgressAbortEndsTheRunWithCode1) {
    Ptr<WA> picture = Picture(16, 5, 8);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 5, 8});
    // InPlace switched progress off; without this there would be no progress call to abort from.
    SetInt(tool, -9, 0);
    run_->abortAtCall = 3;
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 1);
    EXPECT_EQ(Pending(), 1);
    EXPECT_EQ(calls_[kRows], 3);
    EXPECT_EQ(run_->progressOpened, 1);
    EXPECT_FALSE(run_->progressOpen);
    ASSERT_EQ(run_->progress.size(), 3u);
    // The third call reports position 2 of 8 although three rows have been processed. The progress
    // window was opened once and is closed despite the abort.
    EXPECT_EQ(run_->progress[2].position, 2);
    EXPECT_EQ(run_->progress[2].range, 8);
}

// The abort is requested at the first progress call, yet all four rows run and the answer is 0,
// because this tool does not allow Esc.
TEST_F(RunTest, NoRunWithoutEscPermissionAbortsFromBackupTools) {
    Ptr<WA> picture = Picture(16, 4, 4);
    run_->document.image = picture;
    // kvtest_backup refuses to run with code 53 when the document has an image but no backup.
    run_->document.imageBackup = Copy(picture);
    KV_TOOL *tool = InPlace("kvtest_backup", picture.get(), {0, 0, 4, 4});
    SetInt(tool, -9, 0);
    run_->abortAtCall = 1;
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0);
    EXPECT_EQ(calls_[kRows], 4);
    EXPECT_EQ(VXIsEscAllowed(site_, tool), 0);
}

TEST_F(RunTest, ErrorCodesFromMinimalSetUps) {
    Ptr<WA> rgb = Picture(16, 4, 4);
    Ptr<WA> grey = Picture(8, 4, 4);
    // setUp is a function pointer, so its lambdas cannot capture and are handed the fixture and
    // both pictures. Each supplies just enough to get past the earlier checks, so the code shows
    // which requirement is missing next.
    struct Case {
        const char *name;
        const char *tool;
        void (*setUp)(RunTest &, KV_TOOL *, WA *rgb, WA *grey);
        int code;
    } cases[] = {
        {"no input", "kvtest_invert", [](RunTest &, KV_TOOL *, WA *, WA *) {}, 106},
        {"type not accepted", "kvtest_rgb_only",
         [](RunTest &t, KV_TOOL *tool, WA *, WA *g) { t.SetWA(tool, -4, g); }, 55},
        {"run mode 3", "kvtest_invert",
         [](RunTest &t, KV_TOOL *tool, WA *r, WA *) {
             t.SetWA(tool, -4, r);
             t.SetInt(tool, -7, 3);
         },
         105},
        {"mode 2 without output", "kvtest_invert",
         [](RunTest &t, KV_TOOL *tool, WA *r, WA *) {
             t.SetWA(tool, -4, r);
             t.SetInt(tool, -7, 2);
         },
         107},
        {"no fragment", "kvtest_invert",
         [](RunTest &t, KV_TOOL *tool, WA *r, WA *) {
             t.SetWA(tool, -4, r);
             t.SetInt(tool, -7, 1);
         },
         108},
        {"parameters refused", "kvtest_picky",
         [](RunTest &t, KV_TOOL *tool, WA *r, WA *) { t.SetWA(tool, -4, r); }, 115},
        {"method 4", "kvtest_direct", [](RunTest &, KV_TOOL *, WA *, WA *) {}, 119},
        {"backup missing", "kvtest_backup",
         [](RunTest &t, KV_TOOL *tool, WA *r, WA *) {
             t.SetWA(tool, -4, r);
             t.SetInt(tool, -7, 1);
             // The image is set but its backup stays empty, which is what this tool refuses.
             t.run_->document.image = r;
         },
         53},
    };
    for (const Case &c : cases) {
        // Clears the code left by the previous case, so Pending() speaks for this one alone. The
        // document image is cleared too, since a case may have set it.
        VXResetError(site_);
        run_->document.image = nullptr;
        KV_TOOL *tool = Tool(c.tool);
        c.setUp(*this, tool, rgb.get(), grey.get());
        EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), c.code) << c.name;
        EXPECT_EQ(Pending(), c.code) << c.name;
    }
    run_->document.image = nullptr;
    // Method 3 has no rows to write.
    VXResetError(site_);
    KV_TOOL *bracket = Tool("kvtest_bracket");
    int width = 0;
    // Asking for a row writer fails with a null result and 117, but running the same tool
    // succeeds: it is begun and ended without writing rows.
    EXPECT_EQ(VXInitInsertProcessedRow(site_, bracket, &width, 0), nullptr);
    EXPECT_EQ(Pending(), 117);
    EXPECT_EQ(VXToolExecute(site_, bracket, 0, 2, nullptr, nullptr), 0);
    EXPECT_EQ(calls_[kBegins], 1);
    EXPECT_EQ(calls_[kEnds], 1);
    EXPECT_EQ(VXToolExecute(site_, nullptr, 0, 2, nullptr, nullptr), 256);
}

// Both the row and the end fail. The row's code, 41, is the one returned and left pending, and the
// end is still called once after the failed row.
TEST_F(RunTest, ProcessEndDoesNotReplaceTheFirstError) {
    Ptr<WA> picture = Picture(16, 4, 6);
    KV_TOOL *tool = InPlace("kvtest_faulty", picture.get(), {0, 0, 4, 6});
    SetInt(tool, 1, kFailRow2 | kFailEnd);
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 41);
    EXPECT_EQ(Pending(), 41);
    EXPECT_EQ(calls_[kEnds], 1);
}

TEST_F(RunTest, SourcesAreReleasedAfterEveryRun) {
    Ptr<WA> picture = Picture(16, 4, 4);
    Ptr<WA> original = Copy(picture);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 4, 4});
    // Parameters -5 and -27 must be null again after each mode, so no run leaves its sources
    // attached to the tool. An odd number of inversions leaves the picture inverted: 31 becomes
    // 224, then 31, then 224.
    for (int mode : {0, 1, 2}) {
        ASSERT_EQ(VXToolExecute(site_, tool, 0, mode, nullptr, nullptr), 0);
        EXPECT_EQ(Get<WA *>(tool, -5), nullptr);
        EXPECT_EQ(Get<WA *>(tool, -27), nullptr);
    }
    // Three inversions in place.
    EXPECT_TRUE(InvertedInside(*picture, *original, {0, 0, 4, 4}));
    // A run refused for its run mode must leave the source empty as well.
    SetInt(tool, -7, 9);
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 105);
    EXPECT_EQ(Get<WA *>(tool, -5), nullptr);
}

TEST_F(RunTest, FailedRunWithABackupIsUndone) {
    Ptr<WA> picture = Picture(16, 4, 6);
    run_->document.image = picture;
    KV_TOOL *tool = InPlace("kvtest_faulty", picture.get(), {0, 0, 4, 6});
    SetInt(tool, 1, kFailRow2);
    // The third argument asks for a backup. Since the run fails with 41, the document is undone
    // once to take back the rows already written.
    EXPECT_EQ(VXToolExecute(site_, tool, 1, 2, nullptr, nullptr), 41);
    EXPECT_EQ(run_->document.backups, 1);
    EXPECT_EQ(run_->document.undos, 1);
    // The backup served as the source and is the document's source no longer after the run's end.
    SetInt(tool, 1, 0);
    // The same tool succeeds once its fault bits are cleared: a second backup is made and the undo
    // count stays at 1.
    EXPECT_EQ(VXToolExecute(site_, tool, 1, 2, nullptr, nullptr), 0);
    EXPECT_EQ(run_->document.backups, 2);
    EXPECT_EQ(run_->document.undos, 1);
    EXPECT_TRUE(SamePixels(*run_->document.source, *run_->document.imageBackup));
    // No backups allowed: they are cleared and none is made.
    run_->backupsAllowed = false;
    // The run still answers 0 without a backup: the count stays at 2 and the old backup is gone.
    EXPECT_EQ(VXToolExecute(site_, tool, 1, 2, nullptr, nullptr), 0);
    EXPECT_EQ(run_->document.backups, 2);
    EXPECT_FALSE(run_->document.imageBackup);
}

TEST_F(RunTest, SeparateSourceFromTheDocument) {
    Ptr<WA> picture = Picture(16, 4, 4);
    Ptr<WA> original = Copy(picture);
    run_->document.image = picture;
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {0, 0, 4, 4});
    // Mode 1 reuses the document's source: the same original pixels invert twice to the same result.
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 1, nullptr, nullptr), 0);
    // The source outlives the first run. Had the second taken its source from the picture, a byte
    // of 31 would go to 224 and back to 31, and the check below would fail.
    ASSERT_TRUE(run_->document.source);
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 1, nullptr, nullptr), 0);
    EXPECT_TRUE(InvertedInside(*picture, *original, {0, 0, 4, 4}));
}

// No output, run mode or selection is set, so the tool starts with an input only and the run has
// to create parameter -1 itself.
TEST_F(RunTest, SingleAreaRunMakesItsOutputFromTheInput) {
    Ptr<WA> picture = Picture(16, 6, 3);
    // Different values for x and y, so that swapping them would be noticed.
    picture->SetXRes(72);
    picture->SetYRes(144);
    KV_TOOL *tool = Tool("kvtest_single");
    SetWA(tool, -4, picture.get());
    SetInt(tool, -9, 1);
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0);
    Ptr<WA> output = Get<WA *>(tool, -1);
    // Get returned a pointer that carries its own reference, and the Ptr took another. This drops
    // the first and leaves the Ptr to hold the area.
    output->Release();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->GetW(), 6);
    EXPECT_EQ(output->GetType(), 16);
    EXPECT_EQ(output->GetXRes(), 72);
    EXPECT_EQ(output->GetYRes(), 144);
    EXPECT_TRUE(InvertedInside(*output, *picture, {0, 0, 6, 3}));
    // Without a resolution the screen's serves.
    Ptr<WA> noDpi = Picture(8, 2, 2);
    noDpi->SetXRes(0);
    noDpi->SetYRes(0);
    KV_TOOL *second = Tool("kvtest_single");
    SetWA(second, -4, noDpi.get());
    SetInt(second, -9, 1);
    ASSERT_EQ(VXToolExecute(site_, second, 0, 2, nullptr, nullptr), 0);
    Ptr<WA> made = Get<WA *>(second, -1);
    made->Release();
    EXPECT_EQ(made->GetXRes(), 96);
}

TEST_F(RunTest, NewOutputFromSizeResolutionTypeAndPalette) {
    Ptr<WA> picture = Picture(16, 6, 3);
    struct Case {
        int type;
        bool paletteFromParameter;
    } cases[] = {{2, true}, {4, false}};
    for (const Case &c : cases) {
        KV_TOOL *tool = Tool("kvtest_newout");
        SetWA(tool, -4, picture.get());
        SetInt(tool, -9, 1);
        const POINT size{7, 5};
        ASSERT_EQ(VXSetParameter(site_, tool, -17, 0, &size), 0);
        // The horizontal resolution sits in the low 16 bits and the vertical in the high ones: 300
        // and 200 are read back below.
        SetInt(tool, -18, 300 | 200 << 16);
        SetInt(tool, -19, c.type);
        for (int i = 0; i < 16; ++i) {
            // The lowest byte is red. Entry 1 is 0x102031, so red is 0x31, green 0x20 and blue
            // 0x10.
            const int32_t colour = 0x102030 + i;
            ASSERT_EQ(VXSetParameter(site_, tool, -20, i, &colour), 0);
        }
        ASSERT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0);
        Ptr<WA> output = Get<WA *>(tool, -1);
        output->Release();
        ASSERT_TRUE(output);
        EXPECT_EQ(output->GetW(), 7);
        EXPECT_EQ(output->GetH(), 5);
        EXPECT_EQ(output->GetXRes(), 300);
        EXPECT_EQ(output->GetYRes(), 200);
        EXPECT_EQ(output->GetType(), c.type);
        PALETTEENTRY entry{};
        output->GetPaletteEntries(1, 1, &entry);
        if (c.paletteFromParameter) {
            EXPECT_EQ(entry.peRed, 0x31);
            EXPECT_EQ(entry.peGreen, 0x20);
            EXPECT_EQ(entry.peBlue, 0x10);
        } else {
            // The colours were set for this type too but are not taken over, so entry 1 is black.
            // The OR is zero only if all three parts are.
            EXPECT_EQ(entry.peRed | entry.peGreen | entry.peBlue, 0);
        }
    }
}

// Adds a document with two layers to the fixture. Tests call AddLayers() before running, and
// originals_[i] keeps the pixels layer i had before the run.
class LayerRunTest : public RunTest {
protected:
    void AddLayers(bool masks) {
        for (int i = 0; i < 2; ++i) {
            FakeLayer layer;
            // Each image and mask gets its own seed, so mixing up layers, or a mask with an image,
            // changes the result.
            layer.image = Picture(8, 10, 100, i + 1);
            if (masks)
                layer.mask = Picture(8, 10, 100, i + 5);
            layer.offset = {i, 2 * i};
            // Ten by a hundred like the image, with its corner at (3, 4). Both layers share it,
            // while their offsets differ: (0, 0) and (1, 2).
            layer.rect = {3, 4, 13, 104};
            layer.flags = 0x40;
            originals_.push_back(Copy(layer.image));
            run_->document.layers.push_back(layer);
        }
        run_->document.size = {10, 100};
    }
    std::vector<Ptr<WA>> originals_;
};

// Only the first layer is given as input, yet the run goes over both. Progress continues across
// them: the first row of the second layer reports 101 of 200.
TEST_F(LayerRunTest, EveryLayerOnceWithProgressOverAllRows) {
    AddLayers(false);
    KV_TOOL *tool = Tool("kvtest_layers");
    SetWA(tool, -4, run_->document.layers[0].image.get());
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0);
    ASSERT_EQ(run_->progress.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(run_->progress[i].position, i + 1);
        EXPECT_EQ(run_->progress[i].range, 200);
    }
    for (int i = 0; i < 2; ++i) {
        Ptr<WA> inverted = Copy(originals_[i]);
        auto access = inverted->GetAccess();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 10; ++x)
                access->GetWriteRow(y)[x] = 255 - access->GetWriteRow(y)[x];
        EXPECT_TRUE(SamePixels(*run_->document.layers[i].image, *inverted)) << i;
    }
    EXPECT_EQ(run_->document.sizeType, 8);
    EXPECT_EQ(run_->document.windowUpdates, 1);
    EXPECT_EQ(calls_[kBegins], 2);
    EXPECT_EQ(calls_[kEnds], 3); // each layer's, and the run's own at its end
    EXPECT_EQ(Get<WA *>(tool, -1), nullptr);
}

TEST_F(LayerRunTest, MasksRunThroughTheMaskEntries) {
    AddLayers(true);
    Ptr<WA> mask0 = Copy(run_->document.layers[0].mask);
    KV_TOOL *tool = Tool("kvtest_layer_masks");
    SetWA(tool, -4, run_->document.layers[0].image.get());
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 0);
    // Two layers with 100 image rows and 100 mask rows each. The row counter includes the mask
    // rows as well.
    ASSERT_EQ(run_->progress.size(), 400u);
    EXPECT_EQ(run_->progress.back().position, 400);
    EXPECT_FALSE(SamePixels(*run_->document.layers[0].mask, *mask0));
    EXPECT_EQ(calls_[kRows], 400);
}

// The layers are in place, but with no window shown the run cannot reach the document they belong
// to.
TEST_F(LayerRunTest, WithoutADocumentAnswers103) {
    AddLayers(false);
    run_->windowShown = false;
    KV_TOOL *tool = Tool("kvtest_layers");
    SetWA(tool, -4, originals_[0].get());
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 2, nullptr, nullptr), 103);
}

TEST_F(LayerRunTest, WholeDocumentRunHandsOverTheActiveLayer) {
    AddLayers(false);
    run_->document.activeLayer = 1;
    KV_TOOL *tool = Tool("kvtest_wholedoc");
    SetWA(tool, -4, originals_[0].get());
    // With no document in parameter -21 the run is refused before the tool is begun.
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 0, nullptr, nullptr), 103);
    EXPECT_EQ(calls_[kBegins], 0);
    std::fill_n(calls_, 3, 0);
    void *document = run_->DocumentObject();
    ASSERT_EQ(VXSetParameter(site_, tool, -21, 0, &document), 0);
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(calls_[kBegins], 1);
    EXPECT_EQ(calls_[kEnds], 1);
    EXPECT_EQ(Get<int32_t>(tool, 58), 1);
    EXPECT_EQ(Get<RECT>(tool, 52).right, 10);
    EXPECT_EQ(Get<RECT>(tool, 52).bottom, 100);
    // This is the corner of the layer's rect, (3, 4), and not its offset, which is (1, 2) for
    // layer 1.
    EXPECT_EQ(Get<POINT>(tool, 53).x, 3);
    EXPECT_EQ(Get<POINT>(tool, 53).y, 4);
    EXPECT_EQ(Get<int32_t>(tool, 59), 0x40);
    EXPECT_EQ(Get<WA *>(tool, -5), nullptr);
    // There are only layers 0 and 1, so an active index of 5 is refused like a missing document.
    run_->document.activeLayer = 5;
    EXPECT_EQ(VXToolExecute(site_, tool, 0, 0, nullptr, nullptr), 103);
}

// The tool inserts its rows itself, and they must still land inside the selection: columns 3 to 7
// and rows 2 to 5.
TEST_F(RunTest, SelfDrivingToolWritesItsOwnRows) {
    Ptr<WA> picture = Picture(16, 12, 9);
    Ptr<WA> original = Copy(picture);
    KV_TOOL *tool = InPlace("kvtest_self", picture.get(), {3, 2, 5, 4});
    ASSERT_EQ(VXToolExecute(site_, tool, 0, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(InvertedInside(*picture, *original, {3, 2, 8, 6}));
}

TEST_F(RunTest, OutputQueries) {
    Ptr<WA> picture = Picture(16, 20, 10);
    KV_TOOL *tool = InPlace("kvtest_invert", picture.get(), {15, 2, 10, 3});
    WA *output = nullptr;
    EXPECT_EQ(VXGetOutWA(site_, tool, &output), 0);
    EXPECT_EQ(output, picture.get());
    // VXGetOutWA returns the output with a reference for the caller, who has to release it.
    output->Release();
    RECT rect{};
    // An edge of 2 widens the rectangle on each side, and the picture then cuts it: left 15 - 2 =
    // 13, top 2 - 2 = 0, right 27 cut to 20, bottom 5 + 2 = 7.
    SetInt(tool, -13, 2);
    EXPECT_EQ(VXGetOutRectE(site_, tool, &rect), 0);
    EXPECT_EQ(rect.left, 13);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 20);
    EXPECT_EQ(rect.bottom, 7);
    // With -14 set the edge no longer widens the rectangle, so left returns to 15.
    SetInt(tool, -14, 1);
    EXPECT_EQ(VXGetOutRectE(site_, tool, &rect), 0);
    EXPECT_EQ(rect.left, 15);
    WA *second = nullptr;
    EXPECT_EQ(VXGetOutLayerMaskWA(site_, tool, &second), 106);
    EXPECT_EQ(second, nullptr);
    // A fragment outside the output changes nothing and runs no rows.
    KV_TOOL *outside = InPlace("kvtest_invert", picture.get(), {40, 40, 5, 5});
    EXPECT_EQ(VXToolExecute(site_, outside, 0, 2, nullptr, nullptr), 0);
    EXPECT_EQ(calls_[kRows], 0);
    int width = 0;
    // Even with nothing to write the caller gets a real writer, and a width of 1 rather than 0. It
    // must be ended like any other.
    KV_ROWWRITER *writer = VXInitInsertProcessedRow(site_, outside, &width, 0);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(width, 1);
    VXEndInsertProcessedRow(site_, outside, writer);
}

TEST_F(RunTest, RowReaderOutsideTheRowRepeatsTheEdge) {
    Ptr<WA> picture = Picture(8, 3, 2);
    KV_WAROWREADER *reader = nullptr;
    ASSERT_EQ(VXInitGetWARow(site_, picture.get(), &reader), 1);
    uint8_t row[7] = {};
    // Row 9 clamps to row 1, the last. Columns -2 to 4 become 0, 0, 0, 1, 2, 2, 2.
    ASSERT_EQ(VXGetWARow(site_, 9, row, picture.get(), -2, 7, reader), 1);
    const uint8_t *last = picture->GetReadAccess()->GetReadRow(1);
    const uint8_t expected[7] = {last[0], last[0], last[0], last[1], last[2], last[2], last[2]};
    EXPECT_EQ(std::memcmp(row, expected, 7), 0);
    VXEndGetWARow(site_, picture.get(), reader);
}

} // namespace
