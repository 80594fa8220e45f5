/*
 * Checks feathering, which SetSmoothEdge starts on a worker and announces through a Qt event.
 * GetSmoothMask and InitAccessToSmoothedEdge are called straight afterwards and have to deliver
 * the finished result, so the tests contain no waiting of their own. Masks hold 255 for selected
 * pixels, whereas accessor rows hold 0 for them. Notices arrive only when the test sends the
 * posted events, so this needs a running QCoreApplication.
 */
#include "test_support.h"

#include <kvfrg/smooth_edge_event.h>

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kvfrg_test;

namespace {

// The event type is checked before the cast, because only that type is known to be a
// SmoothEdgeEvent. Other events go on to QObject.
class Receiver : public QObject {
public:
    std::vector<FRAGMENT> notices;
    bool event(QEvent *e) override {
        if (e->type() == QEvent::Type(kSmoothEdgeEvent)) {
            notices.push_back(static_cast<SmoothEdgeEvent *>(e)->Fragment());
            return true;
        }
        return QObject::event(e);
    }
};

// The worker's notice is relayed through the GUI thread, then posted to the receiver.
void DeliverNotices() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// The filler 7 shows up if the call leaves part of the row unwritten. The row number comes before
// the column.
std::vector<uint8_t> Row(SmoothEdgeAccessor *a, int y, int x, int n) {
    std::vector<uint8_t> row(std::size_t(n), 7);
    EXPECT_EQ(GetSmoothedEdgeRow(row.data(), y, x, n, a), 1);
    return row;
}

} // namespace

TEST(Feather, ZeroWidthPostsTheNoticeAtOnce) {
    const VXRect r{0, 0, 10, 10};
    Frg rect(CreateRectFrg(&r, 0));
    Receiver receiver;
    // The answer 0 means that no feathering was started, yet a receiver waiting for completion
    // still gets its notice. With no worker involved, sending the posted events once is enough.
    EXPECT_EQ(SetSmoothEdge(rect, 0, 0, &receiver), 0);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(receiver.notices.size(), 1u);
    EXPECT_EQ(receiver.notices[0], rect.f);
    SetSmoothEdge(nullptr, 0, 0, nullptr);
}

TEST(Feather, WorkerPostsToALiveReceiverAndNothingToADestroyedOne) {
    const VXRect r{0, 0, 50, 50};
    Frg rect(CreateRectFrg(&r, 0));
    auto receiver = std::make_unique<Receiver>();
    ASSERT_EQ(SetSmoothEdge(rect, 40, 0, receiver.get()), 1);
    // Opening an accessor with a null width takes the feathering already under way and needs its
    // result, so the worker has finished before the notices are delivered.
    FreeAccessToSmoothedEdge(InitAccessToSmoothedEdge(rect, nullptr));
    DeliverNotices();
    EXPECT_EQ(receiver->notices.size(), 1u);
    Frg other(CreateRectFrg(&r, 0));
    ASSERT_EQ(SetSmoothEdge(other, 40, 0, receiver.get()), 1);
    // The receiver goes away when the worker may still be running or its notice may still be
    // queued, so the notice must not rest on a plain pointer to it.
    receiver.reset();
    FreeAccessToSmoothedEdge(InitAccessToSmoothedEdge(other, nullptr));
    DeliverNotices(); // must not reach the destroyed receiver
    SetSmoothEdge(nullptr, 0, 0, nullptr);
}

TEST(Feather, SameWidthWhileRunningStartsNoSecondWorker) {
    // The large area keeps the first worker busy long enough for the second request to find it
    // running.
    const VXRect r{0, 0, 1500, 1500};
    Frg rect(CreateRectFrg(&r, 0));
    ASSERT_EQ(SetSmoothEdge(rect, 500, 0, nullptr), 1);
    EXPECT_EQ(SetSmoothEdge(rect, 500, 0, nullptr), 1);
    EXPECT_EQ(TerminateEdgeSmoothing(rect), 1);
}

TEST(Feather, ResultCoversTheSourceWidenedByTheMargin) {
    const VXRect r{10, 20, 30, 40};
    Frg rect(CreateRectFrg(&r, 0));
    ASSERT_EQ(SetSmoothEdge(rect, 50, 0, nullptr), 1);
    Frg smooth(GetSmoothMask(rect));
    ASSERT_NE(smooth.f, nullptr);
    VXRect m{};
    GetMaskRect(smooth, &m);
    // Width 50 adds a margin of 5 pixels on each side: 10 - 5 = 5, 20 - 5 = 15, 30 + 10 = 40 and
    // 40 + 10 = 50.
    const VXRect expected{5, 15, 40, 50};
    EXPECT_TRUE(EqualVXRect(&m, &expected));
    EXPECT_GT(MaskPixel(smooth, 25, 40), 250);
    EXPECT_EQ(MaskPixel(smooth, 5, 15), 0);
    // Column 10 is the first column of the source and lies in the middle of the ramp, so only a
    // middle range is required of it.
    const int edge = MaskPixel(smooth, 10, 40);
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
}

TEST(Feather, FlatValueWithoutBlur) {
    const VXRect r{0, 0, 12, 8};
    Frg rect(CreateRectFrg(&r, 0));
    ASSERT_EQ(SetSmoothEdge(rect, 100, 1, nullptr), 1);
    // In this mode the width sets a flat value and not a ramp, and the reported feather width
    // stays 0.
    EXPECT_EQ(GetSmoothEdgeVal(rect), 0);
    Frg smooth(GetSmoothMask(rect));
    ASSERT_NE(smooth.f, nullptr);
    VXRect m{};
    GetMaskRect(smooth, &m);
    EXPECT_TRUE(EqualVXRect(&m, &r));
    // The value drops by a tenth of the width: 255 - 100 / 10 = 245. The mask gets no margin,
    // because nothing is spread outwards.
    for (uint8_t v : MaskBytes(smooth))
        EXPECT_EQ(v, 245);
}

TEST(Feather, WideFlatValueStaysAtTheLowestSelection) {
    const VXRect r{0, 0, 4, 4};
    Frg rect(CreateRectFrg(&r, 0));
    // A tenth of 30000 is 3000, far more than 255. The result has to stop at 0; cut down to a
    // byte, 255 - 3000 would come out as 71.
    ASSERT_EQ(SetSmoothEdge(rect, 30000, 1, nullptr), 1);
    Frg smooth(GetSmoothMask(rect));
    ASSERT_NE(smooth.f, nullptr);
    EXPECT_EQ(MaskPixel(smooth, 1, 1), 0);
}

TEST(Feather, RowsGoFromSelectedToUnselectedAcrossTheEdge) {
    const VXRect r{0, 0, 200, 200};
    for (int inverted : {0, 1}) {
        Frg rect(CreateRectFrg(&r, inverted));
        const int width = 100;
        SmoothEdgeAccessor *a = InitAccessToSmoothedEdge(rect, &width);
        ASSERT_NE(a, nullptr);
        // The row starts at x = -40, so index 0 is far outside, index 40 is the first column of
        // the shape and index 79 is deep inside.
        const auto row = Row(a, 100, -40, 80);
        const uint8_t deep = row[79], far = row[0];
        EXPECT_EQ(deep, inverted ? 255 : 0);
        EXPECT_EQ(far, inverted ? 0 : 255);
        const uint8_t mid = row[40];
        EXPECT_GT(mid, 20);
        EXPECT_LT(mid, 235);
        // Row 1000 lies outside the feathered result and still has to be filled with the value for
        // outside, which inversion turns from 255 to 0.
        EXPECT_EQ(Row(a, 1000, 0, 3)[0], inverted ? 0 : 255);
        FreeAccessToSmoothedEdge(a);
    }
}

TEST(Feather, TerminatedFeatheringFallsBackToThePlainShape) {
    const VXRect r{0, 0, 30, 30};
    Frg rect(CreateRectFrg(&r, 0));
    ASSERT_EQ(SetSmoothEdge(rect, 60, 0, nullptr), 1);
    EXPECT_EQ(TerminateEdgeSmoothing(rect), 1);
    EXPECT_EQ(TerminateEdgeSmoothing(nullptr), 0);
    // Stopping the worker keeps the requested width of 60 but leaves no feathered result, so
    // GetSmoothMask falls back to the shape at its original size with full values.
    EXPECT_EQ(GetSmoothEdgeVal(rect), 60);
    Frg plain(GetSmoothMask(rect));
    ASSERT_NE(plain.f, nullptr);
    VXRect m{};
    GetMaskRect(plain, &m);
    EXPECT_TRUE(EqualVXRect(&m, &r));
    EXPECT_EQ(MaskPixel(plain, 0, 0), 255);
}

TEST(Feather, ZeroWidthAddressReadsTheUnfeatheredShape) {
    const VXRect r{0, 0, 40, 40};
    Frg rect(CreateRectFrg(&r, 0));
    const int width = 80, zero = 0;
    // The fragment is feathered at 80 first, so the zero width that follows has to override an
    // existing result and not just find none.
    FreeAccessToSmoothedEdge(InitAccessToSmoothedEdge(rect, &width));
    SmoothEdgeAccessor *a = InitAccessToSmoothedEdge(rect, &zero);
    ASSERT_NE(a, nullptr);
    const auto row = Row(a, 20, -2, 4);
    EXPECT_EQ(row, (std::vector<uint8_t>{255, 255, 0, 0}));
    FreeAccessToSmoothedEdge(a);
}

TEST(Feather, MovedFragmentYieldsRowsAtItsNewPlace) {
    const VXRect r{0, 0, 60, 60};
    Frg rect(CreateRectFrg(&r, 0));
    const int width = 40;
    SmoothEdgeAccessor *before = InitAccessToSmoothedEdge(rect, &width);
    const auto old = Row(before, 30, -10, 80);
    FreeAccessToSmoothedEdge(before);
    const POINT to{100, 50};
    ASSERT_EQ(SetFragmentOriginPoint(rect, &to), 1);
    // The null width keeps the earlier 40. The fragment moved by (100, 50), so the old row 30 from
    // x = -10 must reappear as row 80 from x = 90.
    SmoothEdgeAccessor *after = InitAccessToSmoothedEdge(rect, nullptr);
    EXPECT_EQ(Row(after, 80, 90, 80), old);
    FreeAccessToSmoothedEdge(after);
}

TEST(Feather, DitheredRunsRepeat) {
    const VXRect r{0, 0, 80, 60};
    std::vector<uint8_t> runs[2];
    for (auto &bytes : runs) {
        // Each run starts from a new fragment, so equal bytes mean that the dither pattern depends
        // only on the shape and settings and carries no state from one run to the next.
        Frg ellipse(CreateEllipticFrg(&r, 0));
        ASSERT_EQ(SetSmoothEdge(ellipse, 80, 2, nullptr), 1);
        Frg smooth(GetSmoothMask(ellipse));
        ASSERT_NE(smooth.f, nullptr);
        bytes = MaskBytes(smooth);
    }
    EXPECT_EQ(runs[0], runs[1]);
    for (uint8_t v : runs[0])
        EXPECT_TRUE(v == 0 || v == 255);
}

TEST(Feather, AccessorKeepsItsRowsWhenTheFragmentIsFeatheredAgain) {
    const VXRect r{0, 0, 50, 50};
    Frg rect(CreateRectFrg(&r, 0));
    const int width = 60, other = 200;
    SmoothEdgeAccessor *first = InitAccessToSmoothedEdge(rect, &width);
    const auto before = Row(first, 25, -6, 20);
    // The first accessor is still open while the fragment is feathered again with another width
    // and then terminated. It must hold on to its own result until it is freed.
    FreeAccessToSmoothedEdge(InitAccessToSmoothedEdge(rect, &other));
    EXPECT_EQ(Row(first, 25, -6, 20), before);
    TerminateEdgeSmoothing(rect);
    EXPECT_EQ(Row(first, 25, -6, 20), before);
    FreeAccessToSmoothedEdge(first);
}

TEST(Feather, ComplexAndMaskSourcesFeather) {
    const VXRect a{0, 0, 20, 20}, b{30, 0, 20, 20};
    Frg ra(CreateRectFrg(&a, 0)), rb(CreateRectFrg(&b, 0));
    FRGITEM items[] = {{14, ra}, {14, rb}};
    Frg complex(CreateComplexFrg(2, items));
    Frg mask(CreateMaskIndirect(complex, nullptr));
    // The squares cover columns 0 to 19 and 30 to 49. Columns 10 and 40 are their middles and stay
    // almost fully selected, while column 25 is in the gap and must stay clearly lower, for the
    // complex fragment and for its mask alike.
    for (FRAGMENT f : {complex.f, mask.f}) {
        ASSERT_EQ(SetSmoothEdge(f, 30, 0, nullptr), 1);
        Frg smooth(GetSmoothMask(f));
        ASSERT_NE(smooth.f, nullptr);
        EXPECT_GT(MaskPixel(smooth, 10, 10), 250);
        EXPECT_GT(MaskPixel(smooth, 40, 10), 250);
        EXPECT_LT(MaskPixel(smooth, 25, 10), 200);
        TerminateEdgeSmoothing(f);
    }
}
