// The focus step's values, its division, and the tool's four passes through the host against a
// model written from them.
#include "filter_host.h"

#include <fcstool/focus_step.h>

namespace {

using fcstool::ExactDivider;
using fcstool::FocusStep;
using linflt::testing::Bytes;
using linflt::testing::RandomWA;

TEST(FocusStep, KnownValues) {
    EXPECT_EQ(FocusStep(0, 255)(0, 100), 100);
    EXPECT_EQ(FocusStep(0, 255)(250, 3), 3);
    EXPECT_EQ(FocusStep(32, 255)(0, 100), 50);
    EXPECT_EQ(FocusStep(-32, 255)(0, 90), 100);
    // Sharpening is limited to the channel's range; strengths to -255..255.
    EXPECT_EQ(FocusStep(-255, 255)(0, 250), 255);
    EXPECT_EQ(FocusStep(-255, 65535)(65535, 0), 0);
    EXPECT_EQ(FocusStep(1000, 255)(0, 255), FocusStep(255, 255)(0, 255));
}

// The reciprocal equals division wherever a quotient changes, for every divisor the step uses.
TEST(FocusStep, DividerEqualsDivision) {
    for (uint32_t d = 32; d <= 287; ++d) {
        const ExactDivider divider(d);
        for (uint32_t k = 0; k <= 65535; ++k)
            for (uint32_t n : {k * d, k * d + d - 1})
                ASSERT_EQ(divider(n), n / d) << n << " / " << d;
    }
}

// Four passes over rows r (three channels a pixel): along, back, down against the row before, and
// at the last row back up.
std::vector<std::vector<int32_t>> FocusModel(std::vector<std::vector<int32_t>> rows, int strength, int full) {
    const FocusStep step(strength, full);
    const int h = static_cast<int>(rows.size()), n = static_cast<int>(rows[0].size() / 3);
    std::vector<std::vector<int32_t>> out(rows.size());
    for (int y = 0; y < h; ++y) {
        std::vector<int32_t> &r = rows[y];
        for (int i = 1; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                r[3 * i + c] = step(r[3 * (i - 1) + c], r[3 * i + c]);
        for (int i = n - 2; i >= 0; --i)
            for (int c = 0; c < 3; ++c)
                r[3 * i + c] = step(r[3 * (i + 1) + c], r[3 * i + c]);
        out[y] = r;
        if (y > 0)
            for (size_t k = 0; k < r.size(); ++k)
                out[y][k] = step(out[y - 1][k], out[y][k]);
    }
    for (int y = h - 2; y >= 0; --y)
        for (size_t k = 0; k < out[y].size(); ++k)
            out[y][k] = step(out[y + 1][k], out[y][k]);
    return out;
}

class FocusRuns : public linflt::testing::FilterHost {
protected:
    // The tool on a 24-bit picture inside rect; answers the rect's pixels as rows of R, G, B.
    std::vector<std::vector<int32_t>> Run(KvWA2000::WA *picture, VXRect rect, int32_t strength) {
        KV_TOOL *tool = Tool("kv_focus");
        EXPECT_EQ(RunInPlace(tool, picture, rect,
                             [&] { EXPECT_EQ(VXSetParameter(site_, tool, 0, 0, &strength), 0); }),
                  0);
        return Rows(*picture, rect);
    }
    static std::vector<std::vector<int32_t>> Rows(KvWA2000::WA &picture, VXRect rect) {
        std::vector<std::vector<int32_t>> rows;
        auto access = picture.GetReadAccess();
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const uint8_t *row = access->GetReadRow(y);
            std::vector<int32_t> values;
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                values.insert(values.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
            rows.push_back(values);
        }
        return rows;
    }
};

TEST_F(FocusRuns, FourPassesMatchTheModel) {
    Start({"fcstool.so"});
    struct Case {
        VXRect rect;
        int32_t strength;
    };
    // A 7 x 5 picture whole, blurred and sharpened; a one-row and a one-column selection.
    for (const Case &c : {Case{{0, 0, 7, 5}, 9}, Case{{0, 0, 7, 5}, -40}, Case{{1, 2, 5, 1}, 20},
                          Case{{3, 0, 1, 5}, 20}, Case{{0, 0, 7, 5}, 0}}) {
        KvWA2000::Ptr<KvWA2000::WA> picture = RandomWA(16, 7, 5, 11);
        const auto expected = FocusModel(Rows(*picture, c.rect), c.strength, 255);
        const std::vector<uint8_t> before = Bytes(*picture);
        EXPECT_EQ(Run(picture.get(), c.rect, c.strength), expected) << c.strength << " " << c.rect.width;
        if (c.strength == 0) {
            EXPECT_EQ(Bytes(*picture), before);
        }
    }
}

TEST_F(FocusRuns, KeepsItsStrengthInTheProfile) {
    Start({"fcstool.so"}, "[Focus]\nTolR=300\n");
    KV_TOOL *tool = Tool("kv_focus");
    EXPECT_EQ(GetInt(tool, 0), 255);
    const int32_t strength = -12;
    ASSERT_EQ(VXSetParameter(site_, tool, 0, 0, &strength), 0);
    VXDeleteTool(site_, tool);
    tools_.clear();
    KV_TOOL *again = Tool("kv_focus");
    EXPECT_EQ(GetInt(again, 0), -12);
}

} // namespace
