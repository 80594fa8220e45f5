#pragma once
// Sink and source rows count from the picture's bottom row; converters count band rows from
// the top. Every read, thumbnail and write loop walks rows through this one helper.
#include <algorithm>
#include <cstdint>

namespace imgxio {

struct RowOrder {
    int height = 0;
    bool bottomFirst = false; // the converter's row order is kConvBottomRowFirst

    static int Flip(int row, int height) { return height - 1 - row; }
    int Step() const { return bottomFirst ? 1 : -1; }
    int FirstRow() const { return bottomFirst ? 0 : height - 1; }
    // The bottom-based row of row k of a band whose first row is `bandFirst` from the top.
    int RowOfBand(int bandFirst, int k) const { return Flip(bandFirst, height) + k * Step(); }
    // Whether a band of `rows` rows from `bandFirst` is one the loop can take: at least one
    // row, no more than `rowsPerBand` and `rowsLeft`, every row inside the picture.
    bool BandFits(int bandFirst, int rows, int rowsPerBand, int rowsLeft) const {
        if (rows < 1 || rows > std::min(rowsPerBand, rowsLeft) || bandFirst < 0 || bandFirst >= height)
            return false;
        int last = RowOfBand(bandFirst, rows - 1);
        return last >= 0 && last < height;
    }
};

} // namespace imgxio
