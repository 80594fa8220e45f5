#pragma once
// The whole-picture coefficient arrays of progressive and multi-scan JPEGs, held in large blocks
// (huge pages, already zero) instead of libjpeg's own memory, which it allocates and then clears
// page by page. Everything else stays with libjpeg's memory manager.
#include <cstdio>

#include <jpeglib.h>

#include <kvwa/large_blocks.h>

#include <memory>
#include <vector>

namespace cvjpg {

class JpegCoefficients {
public:
    JpegCoefficients() = default;
    JpegCoefficients(const JpegCoefficients &) = delete;
    JpegCoefficients &operator=(const JpegCoefficients &) = delete;
    ~JpegCoefficients();

    // Takes over the decoder's coefficient arrays; call after jpeg_create_decompress.
    void Install(jpeg_decompress_struct &decoder);

    struct Array {
        JDIMENSION blocksPerRow = 0, rows = 0;
        size_t bytes = 0;
        JBLOCKROW blocks = nullptr;
        std::vector<JBLOCKROW> rowPointers;
    };

private:
    static jvirt_barray_ptr Request(j_common_ptr library, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr library);
    static JBLOCKARRAY Access(j_common_ptr library, jvirt_barray_ptr array, JDIMENSION firstRow,
                              JDIMENSION rows, boolean writable);

    std::vector<std::unique_ptr<Array>> arrays_;
    std::unique_ptr<KvWA2000::BackgroundFaultIn> faultIn_;
    void (*libraryRealize_)(j_common_ptr) = nullptr;
};

} // namespace cvjpg
