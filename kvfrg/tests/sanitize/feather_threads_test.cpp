// The feathering worker under a sanitizer: stopping it, deleting fragments while it runs,
// and no thread left behind.
#include <kvfrg/kvfrg.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Threads of this process once one worker has come and gone (a sanitizer runtime may start
// its own helper thread with the first thread).
int BaselineThreads() {
    const VXRect r{0, 0, 8, 8};
    FRAGMENT warmUp = CreateRectFrg(&r, 0);
    SetSmoothEdge(warmUp, 20, 0, nullptr);
    DeleteFragment(GetSmoothMask(warmUp));
    DeleteFragment(warmUp);
    return ThreadCount();
}

} // namespace

TEST(FeatherThreads, TerminateStopsAWideBlurPromptly) {
    const int baseline = BaselineThreads();
    const VXRect r{0, 0, 2000, 2000};
    FRAGMENT rect = CreateRectFrg(&r, 0);
    ASSERT_EQ(SetSmoothEdge(rect, 2000, 0, nullptr), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TerminateEdgeSmoothing(rect), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(ThreadCount(), baseline);
    EXPECT_EQ(GetSmoothEdgeVal(rect), 2000);
    DeleteFragment(rect);
}

TEST(FeatherThreads, DeletingAFragmentStopsItsWorker) {
    const int baseline = BaselineThreads();
    for (int i = 0; i < 6; ++i) {
        const VXRect r{0, 0, 300 + i * 50, 300};
        FRAGMENT ellipse = CreateEllipticFrg(&r, 0);
        ASSERT_EQ(SetSmoothEdge(ellipse, 150 + i, i % 2 ? 2 : 0, nullptr), 1);
        FRAGMENT share = ellipse;
        ShareFragment(share);
        DeleteFragment(share);
        DeleteFragment(ellipse);
    }
    EXPECT_EQ(ThreadCount(), baseline);
}

TEST(FeatherThreads, ChangingTheWidthRestartsTheWorker) {
    const VXRect r{0, 0, 400, 400};
    FRAGMENT rect = CreateRectFrg(&r, 0);
    for (int width : {100, 300, 50, 50})
        SetSmoothEdge(rect, width, 0, nullptr);
    FRAGMENT smooth = GetSmoothMask(rect);
    ASSERT_NE(smooth, nullptr);
    VXRect m{};
    GetMaskRect(smooth, &m);
    EXPECT_EQ(m.width, 410);
    DeleteFragment(smooth);
    DeleteFragment(rect);
}
