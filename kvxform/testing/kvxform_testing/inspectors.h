/*
 * Lets tests build factors and transforms from raw fields, call private steps of the stretcher on
 * their own, and read its tables and counters. Both structs consist of static functions that
 * forward to the class concerned, so they hold no state and add no checks.
 */
#pragma once
// White-box access for tests: the private pieces that the public behaviour cannot show alone.
#include <cstdint>
#include <kvxform/kvxfstr.h>
#include <vector>

struct KvxformInspector {
    // A factor with exactly these fields, reduced or not.
    static XFFACT factor(int32_t a, int32_t b, uint32_t den) {
        // Skips the reduction done by the other constructors, so 2/4 stays 2/4 and tests can see
        // how such a factor behaves.
        return XFFACT(olong(a), olong(b), uolong(den));
    }
    // Reads the field directly, whereas den() goes through signedDen.
    static uint32_t rawDen(const XFFACT &f) { return f.den_.value(); }
    static KVXFORM transform(const XFFACT &x, const XFFACT &y) { return KVXFORM(x, y); }
    static void extractOptions(int options, int &xMode, int &yMode) {
        KVXFORM::ExtractOptions(options, xMode, yMode);
    }
};

namespace kvxform_testing {

// A factor with exactly these fields, for tables of cases.
inline XFFACT Factor(int32_t a, int32_t b, uint32_t den) {
    return KvxformInspector::factor(a, b, den);
}

} // namespace kvxform_testing

struct KvxfstrInspector {
    static std::vector<int32_t> roughTable(int32_t first, int32_t count, const XFFACT &factor) {
        // The table is sized before the call, since FillRoughTable gets a bare pointer; count must
        // not be negative.
        std::vector<int32_t> table(static_cast<size_t>(count));
        KVXFSTR::FillRoughTable(table.data(), first, count, factor);
        return table;
    }
    static int strOpt(const XFFACT &factor, int options) { return KVXFSTR::GetStrOpt(factor, options); }
    static int xOption(const KVXFSTR &s) { return s.xOption_; }
    static int yOption(const KVXFSTR &s) { return s.yOption_; }
    static void createTables(KVXFSTR &s, const RECT &target) { s.CreateTables(target); }
    static std::vector<int32_t> columns(const KVXFSTR &s) {
        // The length comes from the last target, so the tables must have been created before. The
        // difference is taken in 64 bits because the edges of a wide target can lie further apart
        // than 32 bits hold.
        int64_t width = int64_t(s.lastTarget_.right) - s.lastTarget_.left;
        return std::vector<int32_t>(s.columns_.get(), s.columns_.get() + width);
    }
    // Comparing these counters before and after a call shows whether tables were filled or
    // allocated again.
    static int columnFills(const KVXFSTR &s) { return s.counters_.columnFills; }
    static int rowFills(const KVXFSTR &s) { return s.counters_.rowFills; }
    static int columnAllocations(const KVXFSTR &s) { return s.counters_.columnAllocations; }
    static int rowAllocations(const KVXFSTR &s) { return s.counters_.rowAllocations; }
    static int64_t columnCapacity(const KVXFSTR &s) { return s.columnCapacity_; }
};
