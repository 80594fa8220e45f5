/*
 * Exercises shared image storage and reference counts from several threads, and the event that
 * makes one thread wait for another. Workers build their own duplicates of a common source and
 * write into them, and the main thread joins them before it checks the source or its count.
 */
#include "../../src/memory_manager.h"

#include <kvwa/kvwa.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace KvWA2000;

namespace {

TEST(ThreadedCopyOnWrite, EightThreadsFillingTheirOwnDuplicatesLeaveTheSourceUnchanged) {
    WA source(WA_RGB, 64, 700);
    {
        auto writer = source.GetAccess();
        for (int y = 0; y < source.GetH(); ++y)
            writer->SetPixel(y % 64, y, 1, 2, 3);
    }
    std::vector<std::thread> threads;
    // Workers add their mismatches here, and the total is checked once they have all joined.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            WA duplicate(source);
            auto writer = duplicate.GetAccess();
            for (int y = 0; y < duplicate.GetH(); ++y)
                for (int x = 0; x < duplicate.GetW(); ++x)
                    writer->SetPixel(x, y, static_cast<unsigned short>(t), 0, 0);
            auto reader = duplicate.GetReadAccess();
            for (int y = 0; y < duplicate.GetH(); y += 37) {
                // 99 is not a thread number, so a read that stores nothing counts as wrong.
                unsigned short red = 99;
                reader->GetPixel(5, y, &red, nullptr, nullptr);
                wrong += red != t;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    auto reader = source.GetReadAccess();
    for (int y = 0; y < source.GetH(); ++y)
        for (int x = 0; x < source.GetW(); ++x) {
            unsigned short c[3] = {};
            reader->GetPixel(x, y, &c[0], &c[1], &c[2]);
            const bool marked = x == y % 64;
            ASSERT_EQ(c[0], marked ? 1 : 0) << x << "," << y;
            ASSERT_EQ(c[2], marked ? 3 : 0);
        }
}

TEST(ThreadedCopyOnWrite, CopiesAndReleasesFromManyThreadsBalanceTheReferences) {
    auto *source = new WA(WA_GRAY, 16, 600);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Taken before the thread starts, so the reference already exists when the worker gives it
        // back.
        source->AddRef();
        threads.emplace_back([source] {
            for (int i = 0; i < 50; ++i) {
                WA copy(*source);
                // The last row written is 49 * 11 = 539, inside the 600 rows.
                copy.GetAccess()->SetPixel(i % 16, i * 11, 5, 0, 0);
            }
            source->Release();
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_FALSE(source->IsShared());
    source->Release();
}

TEST(SwapEvent, FreePhysicalStorageBlocksUntilAnotherThreadSetsTheEvent) {
    // With the event still set from earlier, the waiter could pass straight through.
    MemoryManager::Instance().ResetEvent();
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        ReadWA::MM_FreePhysicalStorage();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // A non-fatal check, so the waiter is still released and joined on failure; destroying a
    // joinable std::thread ends the process.
    EXPECT_FALSE(done);
    ReadWA::MM_OnTerminateThread();
    waiter.join();
    EXPECT_TRUE(done);
}

} // namespace
