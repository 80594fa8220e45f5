/*
 * Fills a target rectangle in the destination by looking up a source column and a source row for
 * each pixel in two tables. Stretch first compares the two sites, then has CreateTables prepare
 * columns_ and rows_ for the target, and passes plane after plane to StretchPlane. There each row
 * is cut into runs that stay within one source block and one destination block, so the cursors
 * move once per run and not once per pixel.
 */
#include <kvxform/kvxfstr.h>

#include <kvxform/exceptions.h>

#include "copy_run.h"

#include <algorithm>
#include <cstddef>

namespace {

bool contains(const RECT &extent, int x, int y) {
    return x >= extent.left && x < extent.right && y >= extent.top && y < extent.bottom;
}

// Address of pixel (x, y) of a block, its rows packed without padding.
std::ptrdiff_t pixelOffset(const RECT &extent, int x, int y, int stride) {
    std::ptrdiff_t width = std::ptrdiff_t(extent.right) - extent.left;
    return ((std::ptrdiff_t(y) - extent.top) * width + (std::ptrdiff_t(x) - extent.left)) * stride;
}

} // namespace

void KVXFSTR::Stretch(KVXFPLANESITE &destination, const RECT &target, KV_ABORT * /*abort*/) {
    KVXFACCESS writer(destination);
    KVXFREADACCESS reader(*source_);
    int planes = writer.GetPlaneNum();
    if (planes != reader.GetPlaneNum())
        throw xfsrcdstdiffmt();
    if (int64_t(target.right) <= target.left || int64_t(target.bottom) <= target.top)
        return;
    // Runs once before the plane loop, since the tables depend on the target and not on a plane.
    CreateTables(target);
    for (int p = 0; p < planes; ++p) {
        reader.SetPlane(p);
        writer.SetPlane(p);
        KVXFROWFMT format = reader.GetPlaneFormat();
        // Formats are compared plane by plane, so earlier planes are already written when a later
        // one throws.
        if (format != writer.GetPlaneFormat())
            throw xfsrcdstdiffmt();
        if (!format.IsFormatValid())
            throw xfbadformat();
        StretchPlane(reader, writer, target);
    }
}

void KVXFSTR::StretchPlane(KVXFREADACCESS &reader, KVXFACCESS &writer, const RECT &target) {
    const int stride = reader.GetPlaneFormat().bytesPerPixel;
    const int32_t *columns = columns_.get();
    for (int y = target.top; y < target.bottom; ++y) {
        // Both tables are indexed from the target's corner: with target.top = 10, row 12 reads
        // rows_[2].
        const int sy = rows_[std::size_t(int64_t(y) - target.top)];
        int x = target.left;
        while (x < target.right) {
            const int32_t *runColumns = columns + (int64_t(x) - target.left);
            const int sx = *runColumns;
            writer.SetXY(x, y);
            reader.SetXY(sx, sy);
            const RECT source = reader.GetExtent();
            const RECT dest = writer.GetExtent();
            if (!contains(source, sx, sy) || !contains(dest, x, y))
                throw xfbadparams();
            // The run stops at the target's edge, the destination block's edge, or the first
            // column whose source pixel lies outside the source block (the table is monotonic).
            const int32_t *limit = columns + (int64_t(std::min(target.right, dest.right)) - target.left);
            // With x = 12, table entries 2, 3, 3, 4 and a source block holding columns 0 to 3, the
            // search stops at the fourth entry and e becomes 15.
            const int32_t *end = std::partition_point(runColumns, limit, [&](int32_t column) {
                return column >= source.left && column < source.right;
            });
            const int e = x + int(end - runColumns);
            // An empty run would leave x unchanged and the loop would never end.
            if (e <= x)
                throw xfexcept();
            // Starts at the block's left edge, not at sx, because the table entries are absolute
            // source columns; source.left is passed along with them.
            const unsigned char *sourceRow =
                reader.GetReadPtr() + pixelOffset(source, source.left, sy, stride);
            unsigned char *out = writer.GetPtr() + pixelOffset(dest, x, y, stride);
            kvxform_detail::CopyRun(out, sourceRow, runColumns, source.left, e - x, stride);
            x = e;
        }
    }
}
