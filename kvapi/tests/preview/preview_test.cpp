// The tool preview with the inverting test tool over the fake document: runs on a worker, the
// result written back on the main thread, hidden and shown byte-exact, applied with one backup.
#include "run_host.h"
#include "started_site.h"

#include <kvapi_exec.h>
#include <kvapi_preview.h>
#include <platform/module/module.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <dirent.h>

#include <thread>

using kvapi::testing::RunHost;
using kvapi::testing::StartedSite;
using KvWA2000::WA;

namespace {

// Fault bit of the preview test tool's parameter 1: it fails at its third row.
constexpr int32_t kFailRow2 = 1;

int TaskCount() {
    int count = 0;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

std::vector<uint8_t> Pixels(WA *wa) {
    std::vector<uint8_t> bytes;
    auto access = wa->GetReadAccess();
    for (int y = 0; y < wa->GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        bytes.insert(bytes.end(), row, row + wa->GetW() * 3);
    }
    return bytes;
}

} // namespace

class Preview : public StartedSite {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kvapi-preview-tests";
        static char *argv[] = {name};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    // The test plug-in the site loads.
    virtual const char *Tools() const { return "run_tools"; }

    void SetUp() override {
        Start(std::string("kvapi_preview_") + Tools(), {Tools()});
        run_ = std::make_unique<RunHost>(site_);
        run_->imageWidget = &imageWindow_;
        image_ = new WA(16, 64, 48, nullptr, false);
        // A pattern with every byte distinct enough to see an inversion.
        auto access = image_->GetAccess();
        for (int y = 0; y < 48; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < 64 * 3; ++x)
                row[x] = uint8_t(x * 7 + y * 3);
        }
        run_->document.image = image_;
        kvapi::testing::FakeLayer layer;
        layer.image = image_;
        layer.rect = {0, 0, 64, 48};
        run_->document.layers.push_back(layer);
        original_ = Pixels(image_.get());
        for (uint8_t &byte : inverted_ = original_)
            byte = uint8_t(255 - byte);
        window_ = VXGetActiveImageWnd(site_);
    }

    void TearDown() override {
        VXPreview_Destroy();
        VXDeleteTool(site_, tool_);
        run_.reset();
        image_ = nullptr;
        StartedSite::TearDown();
    }

    // Processes events until the preview has written a result, or a second passes.
    // The worker runs at a lower priority, so on a loaded machine a write can take seconds; a
    // test expecting no write waits only limitMs.
    bool AwaitWrite(size_t writes, qint64 limitMs = 30000) {
        QElapsedTimer timer;
        timer.start();
        while (run_->document.invalidated.size() < writes && timer.elapsed() < limitMs) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return run_->document.invalidated.size() >= writes;
    }

    // The preview initialised and the tool made, with the test tool's fault bits.
    void MakeTool(const char *tool, int32_t faults = 0) {
        ASSERT_EQ(VXPreview_Init(site_), 1);
        tool_ = VXCreateTool(site_, tool);
        ASSERT_TRUE(tool_);
        if (faults) {
            ASSERT_EQ(VXSetParameter(site_, tool_, 1, 0, &faults), 0);
        }
    }

    void StartPreview(const char *tool) {
        MakeTool(tool);
        VXPreview_SetActiveTool(nullptr, window_, tool_, 1);
    }

    QWidget imageWindow_;
    std::unique_ptr<RunHost> run_;
    kvapi::testing::WaRef image_;
    std::vector<uint8_t> original_, inverted_;
    QWidget *window_ = nullptr;
    KV_TOOL *tool_ = nullptr;
};

TEST_F(Preview, ShownToolWritesItsResultOnTheMainThread) {
    StartPreview("kvtest_preview");
    ASSERT_TRUE(AwaitWrite(1));
    EXPECT_EQ(Pixels(image_.get()), inverted_);
    EXPECT_EQ(run_->document.invalidatedOffMainThread, 0);
    const RECT &area = run_->document.invalidated.back();
    EXPECT_EQ(area.right - area.left, 64);
    EXPECT_EQ(area.bottom - area.top, 48);
}

TEST_F(Preview, HideRestoresAndShowWritesTheResultBackByteExact) {
    StartPreview("kvtest_preview");
    ASSERT_TRUE(AwaitWrite(1));
    EXPECT_EQ(VXPreview_Show(site_, 0), 1);
    EXPECT_EQ(Pixels(image_.get()), original_);
    EXPECT_EQ(VXPreview_Show(site_, 1), 0);
    EXPECT_EQ(Pixels(image_.get()), inverted_);
}

TEST_F(Preview, SecondRefreshStartsANewRunAndOnlyTheNewestWrites) {
    StartPreview("kvtest_preview");
    EXPECT_EQ(VXPreview_Refresh(site_, tool_), 1);
    EXPECT_EQ(VXPreview_Refresh(site_, tool_), 1);
    ASSERT_TRUE(AwaitWrite(1));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(run_->document.invalidated.size(), 1u);
    EXPECT_EQ(Pixels(image_.get()), inverted_);
}

TEST_F(Preview, FailedRunNeverReachesTheLayer) {
    // The tool fails at its third row, after two rows went into the working copy.
    MakeTool("kvtest_preview", kFailRow2);
    VXPreview_SetActiveTool(nullptr, window_, tool_, 1);
    EXPECT_FALSE(AwaitWrite(1, 2000));
    EXPECT_EQ(Pixels(image_.get()), original_);
    // Nor does Apply make it permanent.
    VXPreview_ApplyTool();
    EXPECT_EQ(Pixels(image_.get()), original_);
}

TEST_F(Preview, AWorkersErrorsStayOffTheSitesErrorState) {
    MakeTool("kvtest_preview", kFailRow2);
    VXResetError(site_);
    host_->ClearBoxes();
    VXPreview_SetActiveTool(nullptr, window_, tool_, 1);
    // Apply waits for the failing run without stopping it.
    VXPreview_ApplyTool();
    EXPECT_TRUE(host_->Boxes().empty());
    VXPrintErrorState(site_);
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(Preview, AReplacedImageKeepsItsPixelsAndIsPreviewedAnew) {
    StartPreview("kvtest_preview");
    ASSERT_TRUE(AwaitWrite(1));
    // The host replaces the single layer's pixels and says so.
    {
        auto access = image_->GetAccess();
        for (int y = 0; y < 48; ++y)
            std::fill_n(access->GetWriteRow(y), 64 * 3, uint8_t(0x11));
    }
    const std::vector<uint8_t> replaced = Pixels(image_.get());
    const KV_MSG changed{window_, 1245, 0, 0, 0, {}};
    uint32_t answer = kKvHookImageWindow;
    VXIsSomethingInterest(site_, &changed, kKvHookImageWindow, &answer);
    // The pixels saved before the change are never put back over it.
    EXPECT_EQ(Pixels(image_.get()), replaced);
    const size_t writes = run_->document.invalidated.size();
    ASSERT_TRUE(AwaitWrite(writes + 1));
    std::vector<uint8_t> expected = replaced;
    for (uint8_t &byte : expected)
        byte = uint8_t(255 - byte);
    EXPECT_EQ(Pixels(image_.get()), expected);
}

TEST_F(Preview, ApplyMakesOneBackupAndKeepsTheResult) {
    StartPreview("kvtest_preview");
    ASSERT_TRUE(AwaitWrite(1));
    EXPECT_EQ(VXPreview_ApplyTool(), 0);
    EXPECT_EQ(run_->document.backups, 1);
    EXPECT_EQ(Pixels(image_.get()), inverted_);
    EXPECT_EQ(run_->document.dirtyFlag, 1);
}

TEST_F(Preview, ApplyWithoutBackupsKeepsTheResultAndMarksTheDocument) {
    run_->backupsAllowed = false;
    StartPreview("kvtest_preview");
    ASSERT_TRUE(AwaitWrite(1));
    VXPreview_ApplyTool();
    EXPECT_EQ(run_->document.backups, 0);
    EXPECT_EQ(Pixels(image_.get()), inverted_);
    EXPECT_EQ(run_->document.dirtyFlag, 1);
}

TEST_F(Preview, DisabledPreviewRestoresAndEnablingRunsAgain) {
    StartPreview("kvtest_preview");
    ASSERT_TRUE(AwaitWrite(1));
    VXPreview_Enable(site_, 0, 0);
    EXPECT_FALSE(VXPreview_IsEnabled());
    EXPECT_EQ(Pixels(image_.get()), original_);
    VXPreview_Enable(site_, 1, 0);
    EXPECT_TRUE(VXPreview_IsEnabled());
    ASSERT_TRUE(AwaitWrite(3));
    EXPECT_EQ(Pixels(image_.get()), inverted_);
}

TEST_F(Preview, ThreadsReturnToTheBaselineAfterDestroy) {
    // A thread runtime may start a helper of its own with the first thread (ThreadSanitizer
    // does): the baseline counts it.
    std::thread([] {}).join();
    const int baseline = TaskCount();
    StartPreview("kvtest_preview");
    VXPreview_Refresh(site_, tool_);
    VXPreview_Destroy();
    EXPECT_FALSE(VXPreview_IsValid());
    EXPECT_EQ(TaskCount(), baseline);
}

// What the animating test tools record.
struct AnimationCalls {
    int starts;
    int ends;
    int lastEndFlag;
    void *window;
    void *mask;
};

// The animating variant of the test tools: on a single-layer document the tool animates itself.
class PreviewAnimation : public Preview {
protected:
    const char *Tools() const override { return "animation_tools"; }

    void StartAnimating() {
        MakeTool("kvtest_preview");
        void *module = VXGetRegToolModule(site_, "kvtest_preview", kKvKeyName);
        auto callsOf =
            reinterpret_cast<AnimationCalls *(*)()>(platform::ModuleSymbol(module, "KvTestAnimationCalls"));
        ASSERT_TRUE(callsOf);
        calls_ = callsOf();
        *calls_ = {0, 0, -1, nullptr, nullptr};
        VXPreview_SetActiveTool(nullptr, window_, tool_, 1);
    }
    AnimationCalls *calls_ = nullptr;
};

TEST_F(PreviewAnimation, ASingleLayerDocumentIsAnimatedByTheToolAndNeverWritten) {
    StartAnimating();
    ASSERT_TRUE(calls_);
    EXPECT_EQ(calls_->starts, 1);
    EXPECT_EQ(calls_->window, window_);
    EXPECT_EQ(calls_->mask, nullptr);
    EXPECT_EQ(VXPreview_Refresh(site_, tool_), 1);
    EXPECT_EQ(calls_->starts, 2);
    // Apply answers 1 and writes nothing: the tool shows its own result.
    EXPECT_EQ(VXPreview_ApplyTool(), 1);
    EXPECT_EQ(run_->document.backups, 0);
    EXPECT_FALSE(AwaitWrite(1, 500));
    EXPECT_EQ(Pixels(image_.get()), original_);
}

TEST_F(PreviewAnimation, HidingDisablingAndChangingTheToolEndTheAnimation) {
    StartAnimating();
    ASSERT_TRUE(calls_);
    EXPECT_EQ(VXPreview_Show(site_, 0), 1);
    EXPECT_EQ(calls_->ends, 1);
    EXPECT_EQ(calls_->lastEndFlag, 1);
    VXPreview_Show(site_, 1);
    EXPECT_EQ(calls_->starts, 2);
    VXPreview_Enable(site_, 0, 0);
    EXPECT_EQ(calls_->ends, 2);
    VXPreview_Enable(site_, 1, 0);
    EXPECT_EQ(calls_->starts, 3);
    // Handed on to another animating tool in the same window, the animation is not undone.
    KV_TOOL *next = VXCreateTool(site_, "kvtest_invert");
    ASSERT_TRUE(next);
    VXPreview_SetActiveTool(nullptr, window_, next, 1);
    EXPECT_EQ(calls_->lastEndFlag, 0);
    VXPreview_SetActiveTool(nullptr, window_, nullptr, 1);
    EXPECT_EQ(calls_->lastEndFlag, 1);
    VXDeleteTool(site_, next);
}

TEST_F(PreviewAnimation, ALayeredDocumentIsPreviewedOnTheWorker) {
    kvapi::testing::FakeLayer second;
    second.image = new WA(16, 64, 48, nullptr, false);
    second.rect = {0, 0, 64, 48};
    run_->document.layers.push_back(second);
    StartAnimating();
    ASSERT_TRUE(calls_);
    EXPECT_EQ(calls_->starts, 0);
    ASSERT_TRUE(AwaitWrite(1));
    EXPECT_EQ(Pixels(image_.get()), inverted_);
}
