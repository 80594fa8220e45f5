#pragma once
// The picture size of the filter benchmarks: 4000 x 3000, or FILTERS_PICTURE ("WxH") when a
// loaded machine needs a smaller one; bench/filters.sh passes the same size to ImageMagick.
#include <cstdio>
#include <cstdlib>

struct FilterBenchSize {
    int width = 4000, height = 3000;
};

inline FilterBenchSize FilterBenchPicture() {
    FilterBenchSize size;
    if (const char *asked = std::getenv("FILTERS_PICTURE")) {
        int width = 0, height = 0;
        if (std::sscanf(asked, "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
            size = {width, height};
    }
    return size;
}
