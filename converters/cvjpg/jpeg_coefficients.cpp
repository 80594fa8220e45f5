#include "jpeg_coefficients.h"

#include <picture_limits.h>

#include <jerror.h>

namespace cvjpg {

namespace {

JpegCoefficients &CoefficientsOf(j_common_ptr library) {
    return *static_cast<JpegCoefficients *>(library->client_data);
}

} // namespace

JpegCoefficients::~JpegCoefficients() {
    faultIn_.reset(); // its helpers stop before the arrays go
    for (const std::unique_ptr<Array> &array : arrays_)
        KvWA2000::FreeLargeBlock(reinterpret_cast<uint8_t *>(array->blocks), array->bytes);
}

void JpegCoefficients::Install(jpeg_decompress_struct &decoder) {
    decoder.client_data = this;
    libraryRealize_ = decoder.mem->realize_virt_arrays;
    decoder.mem->request_virt_barray = Request;
    decoder.mem->realize_virt_arrays = Realize;
    decoder.mem->access_virt_barray = Access;
}

// Called by libjpeg's C code: failures leave through its error exit, so nothing here may own
// anything that needs a destructor at that point.
jvirt_barray_ptr JpegCoefficients::Request(j_common_ptr library, int, boolean, JDIMENSION blocksPerRow,
                                           JDIMENSION rows, JDIMENSION) {
    JpegCoefficients &self = CoefficientsOf(library);
    const uint64_t bytes = uint64_t{blocksPerRow} * rows * sizeof(JBLOCK);
    // Coefficients take two bytes a sample: a picture within the decoded-size limit fits twice it.
    if (blocksPerRow == 0 || rows == 0 || bytes > 2 * converters::kMaxDecodedBytes)
        ERREXIT(library, JERR_OUT_OF_MEMORY);
    Array *array = nullptr;
    try {
        self.arrays_.push_back(std::make_unique<Array>());
        array = self.arrays_.back().get();
    } catch (...) {
    }
    if (!array)
        ERREXIT(library, JERR_OUT_OF_MEMORY);
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    array->bytes = static_cast<size_t>(bytes);
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void JpegCoefficients::Realize(j_common_ptr library) {
    JpegCoefficients &self = CoefficientsOf(library);
    self.libraryRealize_(library); // the sample arrays, if any, stay libjpeg's
    for (const std::unique_ptr<Array> &array : self.arrays_) {
        if (array->blocks)
            continue;
        bool listed = false;
        try {
            array->rowPointers.resize(array->rows);
            listed = true;
        } catch (...) {
        }
        if (!listed)
            ERREXIT(library, JERR_OUT_OF_MEMORY);
        // Zero from the start: libjpeg asks for its coefficient arrays cleared.
        array->blocks = reinterpret_cast<JBLOCKROW>(KvWA2000::NewLargeBlock(array->bytes, true));
        if (!array->blocks)
            ERREXIT(library, JERR_OUT_OF_MEMORY);
        for (JDIMENSION row = 0; row < array->rows; ++row)
            array->rowPointers[row] = array->blocks + size_t{row} * array->blocksPerRow;
    }
    // A progressive picture's first scan runs through every array side by side at once.
    try {
        if (!self.faultIn_) {
            std::vector<KvWA2000::BackgroundFaultIn::Range> ranges;
            for (const std::unique_ptr<Array> &array : self.arrays_)
                ranges.push_back({reinterpret_cast<uint8_t *>(array->blocks), array->bytes});
            self.faultIn_ = std::make_unique<KvWA2000::BackgroundFaultIn>(std::move(ranges));
        }
    } catch (...) {
        // Without helpers the decoder faults in its own pages.
    }
}

JBLOCKARRAY JpegCoefficients::Access(j_common_ptr library, jvirt_barray_ptr handle, JDIMENSION firstRow,
                                     JDIMENSION rows, boolean) {
    Array *array = reinterpret_cast<Array *>(handle);
    if (!array->blocks || firstRow > array->rows || rows > array->rows - firstRow)
        ERREXIT(library, JERR_BAD_VIRTUAL_ACCESS);
    return array->rowPointers.data() + firstRow;
}

} // namespace cvjpg
