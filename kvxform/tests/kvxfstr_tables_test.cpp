/*
 * Looks inside the stretcher, through an inspector, at the tables that hold a source index for
 * each target column and row. One group of tests checks the values against the pixel-centre
 * mapping and the option chosen per axis. The other follows counters of fills and allocations,
 * which show that a table is refilled only when its side of the target changes and reallocated
 * only when it must grow.
 */
#include <kvxform/exceptions.h>
#include <kvxform/kvxfstr.h>
#include <kvxform_testing/byte_site.h>
#include <kvxform_testing/inspectors.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using kvxform_testing::ByteSite;

using kvxform_testing::Factor;

TEST(KVXFSTRTables, ColumnTablesTakeTheSourcePixelUnderEachCentre) {
    struct Case {
        XFFACT factor;
        int32_t first, count;
        std::vector<int32_t> expected;
    };
    // Entry i is (a * (first + i + 1/2) + b) / den, rounded down. For (3, 0, 4) from 10 the first
    // entry is 31.5 / 4 = 7.875, so 7. For (-3, 2, 4) the entry at 1 is -2.5 / 4 = -0.625, which
    // has to become -1; cutting off the fraction would give 0.
    const Case cases[] = {
        {Factor(1, 0, 2), 0, 6, {0, 0, 1, 1, 2, 2}},  {Factor(2, 0, 1), 0, 4, {1, 3, 5, 7}},
        {Factor(3, 0, 4), 10, 4, {7, 8, 9, 10}},      {Factor(-1, 100, 1), 0, 3, {99, 98, 97}},
        {Factor(-3, 2, 4), -2, 5, {1, 0, 0, -1, -2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KvxfstrInspector::roughTable(c.first, c.count, c.factor), c.expected)
            << "(" << c.factor.anum() << "," << c.factor.bnum() << "," << c.factor.den() << ")";
}

TEST(KVXFSTRTables, CarriedRemaindersAgreeWithThePixelCentreMapping) {
    std::mt19937 engine(99);
    for (int round = 0; round < 2000; ++round) {
        // The conversion to signed comes before the subtraction, which would wrap in unsigned
        // arithmetic. Images stay near 102 million at most, so saturation plays no part in the
        // comparison.
        int32_t a = int32_t(engine() % 20001) - 10000;
        int32_t b = int32_t(engine() % 2000001) - 1000000;
        uint32_t den = engine() % 5000 + 1;
        int32_t first = int32_t(engine() % 20001) - 10000;
        XFFACT f = Factor(a, b, den);
        std::vector<int32_t> table = KvxfstrInspector::roughTable(first, 64, f);
        for (int32_t i = 0; i < 64; ++i) {
            // The mapping overwrites its argument, so each column gets a fresh variable.
            int32_t x = first + i;
            f.XForm(x, KVXF_MODE_CENTRE);
            ASSERT_EQ(table[size_t(i)], x) << "(" << a << "," << b << "," << den << ") at " << first + i;
        }
    }
}

TEST(KVXFSTRTables, UnusableDenominatorThrowsCastOverflow) {
    XFFACT unusable = XFFACT(0, 65536, 0, 1) * XFFACT(0, 65535, 0, 1);
    EXPECT_THROW(KvxfstrInspector::roughTable(0, 4, unusable), xfol_castoverflow);
}

TEST(KVXFSTRTables, StretchOptionsComeFromTheAxisNibble) {
    struct Case {
        XFFACT factor;
        int options;
        int expected;
    };
    // The scale picks one hex digit of the options: the lowest for a scale below one, the second
    // for exactly one, the third above one. A mirror of scale -1 takes the third as well. With
    // 0x210, scale 1/2 gives 0, scale 1 gives 1 and scale 2 gives 2. Digits 3 and F, above 2, give
    // 0.
    const Case cases[] = {
        {Factor(1, 0, 1), 0x210, 1},    {Factor(1, 0, 2), 0x210, 0}, {Factor(2, 0, 1), 0x210, 2},
        {Factor(-1, 100, 1), 0x210, 2}, {Factor(3, 5, 3), 0x020, 2}, {Factor(1, 0, 2), 0x002, 2},
        {Factor(1, 0, 2), 0x003, 0},    {Factor(2, 0, 1), 0xF00, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KvxfstrInspector::strOpt(c.factor, c.options), c.expected)
            << "(" << c.factor.anum() << "," << c.factor.den() << ") options " << std::hex << c.options;

    ByteSite source(4, 4, {{1, 1, 1}});
    KVXFSTR stretcher(KvxformInspector::transform(Factor(1, 0, 1), Factor(2, 0, 1)), source, 0x210);
    EXPECT_EQ(KvxfstrInspector::xOption(stretcher), 1);
    EXPECT_EQ(KvxfstrInspector::yOption(stretcher), 2);
    KVXFSTR copy(stretcher);
    EXPECT_EQ(KvxfstrInspector::yOption(copy), 2);
}

// Counts since the stretcher was made; a refill without a new allocation shows that the old memory
// was reused.
struct TableState {
    int columnFills, rowFills, columnAllocations, rowAllocations;
    bool operator==(const TableState &) const = default;
};

TableState stateOf(const KVXFSTR &s) {
    return {KvxfstrInspector::columnFills(s), KvxfstrInspector::rowFills(s),
            KvxfstrInspector::columnAllocations(s), KvxfstrInspector::rowAllocations(s)};
}

// Googletest finds this overload by argument-dependent lookup and prints it when a comparison
// fails.
void PrintTo(const TableState &t, std::ostream *os) {
    *os << "fills " << t.columnFills << "/" << t.rowFills << ", allocations " << t.columnAllocations << "/"
        << t.rowAllocations;
}

TEST(KVXFSTRTables, TablesAreReusedRefilledAndGrownOnlyWhenNeeded) {
    ByteSite source(64, 64, {{1, 1, 1}});
    KVXFSTR stretcher(KVXFORM(RECT{0, 0, 64, 64}, RECT{0, 0, 32, 32}), source, 0);
    struct Step {
        RECT target;
        TableState after;
    };
    // The expected counters are running totals in the order column fills, row fills, column
    // allocations, row allocations. The steps depend on their order, since each starts from the
    // tables the last one left.
    const Step steps[] = {
        {{0, 0, 20, 10}, {1, 1, 1, 1}}, // first build
        {{0, 0, 20, 10}, {1, 1, 1, 1}}, // same rectangle: nothing rebuilt
        {{0, 5, 20, 15}, {1, 2, 1, 1}}, // moved down: rows only, same size
        {{0, 5, 30, 15}, {2, 2, 2, 1}}, // wider: columns reallocated and refilled
        {{4, 5, 14, 15}, {3, 2, 2, 1}}, // narrower: refilled in place
        {{4, 0, 14, 40}, {3, 3, 2, 2}}, // taller: rows reallocated
    };
    for (const Step &step : steps) {
        KvxfstrInspector::createTables(stretcher, step.target);
        EXPECT_EQ(stateOf(stretcher), step.after) << "target " << step.target.left << "," << step.target.top
                                                  << "," << step.target.right << "," << step.target.bottom;
    }
    // Capacity stays at the widest target so far, 30, although ten columns are now in use. Their
    // first centre, 4.5, halves to 2.25 and the last, 13.5, to 6.75, hence entries 2 to 6.
    EXPECT_EQ(KvxfstrInspector::columnCapacity(stretcher), 30);
    EXPECT_EQ(KvxfstrInspector::columns(stretcher), (std::vector<int32_t>{2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));

    KVXFSTR assigned(KVXFORM(), source, 0);
    // Assignment takes the transform but neither tables nor counters, so the first use builds both
    // tables afresh.
    assigned = stretcher;
    KvxfstrInspector::createTables(assigned, RECT{4, 0, 14, 40});
    EXPECT_EQ(stateOf(assigned), (TableState{1, 1, 1, 1}));
}

TEST(KVXFSTRTables, RepeatedStretchIntoTheSameRectangleKeepsTheTables) {
    ByteSite source(16, 16, {{3, 1, 3}});
    ByteSite destination(32, 32, {{3, 1, 3}});
    KVXFSTR stretcher(KVXFORM(RECT{0, 0, 32, 32}, RECT{0, 0, 16, 16}), source, 0);
    for (int i = 0; i < 3; ++i)
        stretcher.Stretch(destination, RECT{0, 0, 32, 32}, nullptr);
    EXPECT_EQ(stateOf(stretcher), (TableState{1, 1, 1, 1}));
}

} // namespace
