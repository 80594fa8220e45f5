/*
 * Decodes a JPEG stream one row at a time. CreateDecoder reads the header and lays out the MCU at
 * once, while the scan header, tables and buffers wait for the first ReadRow. Whenever the
 * buffered lines run out, ReadRow has one MCU row entropy-decoded and inverse-transformed into
 * samples_, which an output routine turns into interleaved lines in lines_; the caller gets
 * pointers into that buffer. A flag fixed at construction selects the plain or the faster paths
 * for transform, coefficient order and colour conversion.
 */
#include "pelcodo/decoder.h"

#include "colour_rows.h"
#include "geometry.h"
#include "huffman_decoder.h"
#include "inverse_dct.h"
#include "jpeg_header.h"
#include "reference_decoder.h"
#include "tables.h"

#include <algorithm>
#include <memory>

namespace Pelcodo {

namespace {

using namespace detail;

class DecoderImpl final : public Decoder {
public:
    DecoderImpl(IStream &source, JpegHeader header, bool plainPaths);
    ~DecoderImpl() override;
    const void *ReadRow() override;

private:
    void StartScan();
    void DecodeMcuRow();
    void OutputGrey(int line, std::uint8_t *out) const;
    void OutputColour(int line, std::uint8_t *out) const;
    void OutputPlain(int line, std::uint8_t *out) const;
    bool OutputColourWideLuma(int line, std::uint8_t *out) const;

    // Borrowed, and used again by the destructor, so the stream must outlive the decoder.
    IStream &source_;
    JpegHeader header_;
    McuGeometry geometry_;
    // The scan components point into these arrays; being declared before entropy_, they are
    // destroyed after it.
    std::array<DerivedDecodingTable, 4> dcTables_, acTables_;
    std::vector<Multipliers> multipliers_;   // per component
    std::vector<std::int16_t> coefficients_; // one MCU
    std::vector<std::uint8_t> samples_;      // one MCU row of decoded blocks
    std::vector<std::uint8_t> lines_;        // one MCU row of output lines
    std::size_t lineBytes_ = 0;
    int mcuRowStart_ = 0, mcuRowEnd_ = 0;
    int rowsOut_ = 0;
    std::unique_ptr<HuffmanDecoder> entropy_;
    bool plainPaths_;
};

DecoderImpl::DecoderImpl(IStream &source, JpegHeader header, bool plainPaths)
    : source_(source), header_(std::move(header)), plainPaths_(plainPaths) {
    // Uses header_ because the parameter has been moved from. This also fills in each component's
    // block positions and sample map, which the later steps rely on.
    geometry_ = LayOutMcu(header_.components, header_.width, header_.height);
}

DecoderImpl::~DecoderImpl() {
    if (!entropy_)
        return;
    // Destructors are noexcept by default, so an Error escaping from here would end the program.
    try {
        entropy_->GiveBackBytes();
    } catch (const Error &) {
        // The stream has no room left in front; the bytes stay consumed.
    }
}

void DecoderImpl::StartScan() {
    const std::vector<ScanEntry> scan = ReadScanHeader(source_, header_);
    std::vector<ScanComponent> scanComponents;
    for (const ScanEntry &e : scan) {
        const Component &c = header_.components[e.component];
        if (!header_.dc[e.dcTable] || !header_.ac[e.acTable])
            throw Error();
        dcTables_[e.dcTable] = DeriveDecodingTable(*header_.dc[e.dcTable]);
        acTables_[e.acTable] = DeriveDecodingTable(*header_.ac[e.acTable]);
        scanComponents.push_back(
            {c.firstBlock, c.blocksPerMcu, e.component, &dcTables_[e.dcTable], &acTables_[e.acTable]});
    }
    // Kept in component order, not scan order, because DecodeMcuRow looks them up through
    // blockComponent.
    for (const Component &c : header_.components) {
        if (!header_.quant[c.quantTable])
            throw Error();
        multipliers_.push_back(MakeMultipliers(header_.quant[c.quantTable]->values));
    }
    coefficients_.resize(static_cast<std::size_t>(geometry_.shortsPerMcu));
    samples_.resize(static_cast<std::size_t>(geometry_.mcusPerRow) * geometry_.shortsPerMcu);
    // Lines hold whole MCUs, so the output routines need no clipping at the right edge: 100 pixels
    // with 16-pixel MCUs pad to 112, or 336 bytes for three components.
    lineBytes_ = static_cast<std::size_t>(geometry_.paddedWidth) * header_.components.size();
    lines_.resize(lineBytes_ * geometry_.mcuHeight);
    entropy_ = std::make_unique<HuffmanDecoder>(
        source_, geometry_, std::move(scanComponents), header_.restartInterval, plainPaths_,
        plainPaths_ ? CoefficientOrder::natural : CoefficientOrder::transposed);
}

// Each MCU is transformed as soon as it is decoded, while its coefficients are still in cache.
void DecoderImpl::DecodeMcuRow() {
    std::int16_t *coefficients = coefficients_.data();
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        // The buffer is reused for each MCU, so the previous one's coefficients must be cleared
        // first.
        std::fill(coefficients_.begin(), coefficients_.end(), 0);
        const unsigned withAc = entropy_->DecodeMcu(coefficients);
        std::uint8_t *samples = samples_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int b = 0; b < geometry_.blocksPerMcu; ++b) {
            const std::int16_t *block = coefficients + b * 64;
            const Multipliers &multipliers = multipliers_[geometry_.blockComponent[b]];
            // Bit b of withAc sends block b through the full transform, so 0b101 selects blocks 0
            // and 2; the others use their DC value alone. The plain path ignores the mask and
            // takes the natural order set in StartScan.
            if (plainPaths_)
                InverseTransformBlockScalar(block, multipliers, samples + b * 64);
            else if (withAc >> b & 1)
                InverseTransformBlock(block, multipliers, samples + b * 64);
            else
                InverseTransformDcBlock(block[0], multipliers, samples + b * 64);
        }
    }
    const bool colour = header_.components.size() == 3;
    for (int k = 0; k < geometry_.mcuHeight; ++k) {
        std::uint8_t *out = lines_.data() + static_cast<std::size_t>(k) * lineBytes_;
        if (!colour)
            OutputGrey(k, out);
        else if (header_.transform)
            OutputColour(k, out);
        else
            OutputPlain(k, out);
    }
    mcuRowStart_ = mcuRowEnd_;
    mcuRowEnd_ += geometry_.mcuHeight;
}

void DecoderImpl::OutputGrey(int line, std::uint8_t *out) const {
    const std::uint16_t *map = header_.components[0].map.data() + line * geometry_.mcuWidth;
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        const std::uint8_t *base = samples_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int l = 0; l < geometry_.mcuWidth; ++l)
            *out++ = base[map[l]];
    }
}

void DecoderImpl::OutputColour(int line, std::uint8_t *out) const {
    if (OutputColourWideLuma(line, out))
        return;
    const InverseColourTables &t = InverseColour();
    const int mcuWidth = geometry_.mcuWidth;
    const std::uint16_t *yMap = header_.components[0].map.data() + line * mcuWidth;
    const std::uint16_t *cbMap = header_.components[1].map.data() + line * mcuWidth;
    const std::uint16_t *crMap = header_.components[2].map.data() + line * mcuWidth;
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        const std::uint8_t *base = samples_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int l = 0; l < mcuWidth; ++l, out += 3) {
            const int y = base[yMap[l]];
            const int cb = base[cbMap[l]];
            const int cr = base[crMap[l]];
            out[0] = t.Clamp(y + t.c1[cr]);
            out[1] = t.Clamp(y + (t.c3[cb] + t.c4[cr]) / 4);
            out[2] = t.Clamp(y + t.c2[cb]);
        }
    }
}

// Luma 2x1 or 2x2 with chroma 1x1, the common layouts: each chroma sample's colour terms are
// worked out once for the pixels it covers, with the same results as the mapped path.
bool DecoderImpl::OutputColourWideLuma(int line, std::uint8_t *out) const {
    const std::vector<Component> &c = header_.components;
    // Nothing is written before this test, so after a false result OutputColour can still fill the
    // line through the maps.
    if (c[0].h != 2 || c[0].v != geometry_.vMax || c[1].h != 1 || c[1].v != 1 || c[2].h != 1 || c[2].v != 1)
        return false;
    const int chromaRow = line / geometry_.vMax;
    WideLumaLine wide;
    wide.samples = samples_.data();
    wide.mcuStride = static_cast<std::size_t>(geometry_.shortsPerMcu);
    wide.mcuCount = geometry_.mcusPerRow;
    wide.lumaOffset = c[0].firstBlock * 64 + (line / 8) * 128 + (line % 8) * 8;
    wide.cbOffset = c[1].firstBlock * 64 + chromaRow * 8;
    wide.crOffset = c[2].firstBlock * 64 + chromaRow * 8;
    (plainPaths_ ? ConvertWideLumaLineScalar : ConvertWideLumaLine)(wide, out);
    return true;
}

// Without a colour transform the samples are interleaved unchanged, in header component order.
void DecoderImpl::OutputPlain(int line, std::uint8_t *out) const {
    const int mcuWidth = geometry_.mcuWidth;
    const std::uint16_t *maps[3];
    for (int c = 0; c < 3; ++c)
        maps[c] = header_.components[c].map.data() + line * mcuWidth;
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        const std::uint8_t *base = samples_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int l = 0; l < mcuWidth; ++l)
            for (int c = 0; c < 3; ++c)
                *out++ = base[maps[c][l]];
    }
}

// The returned line has the padded width and stays intact until a later call decodes the next MCU
// row over it. Asking for more than height rows throws, so padding lines below the image are never
// returned.
const void *DecoderImpl::ReadRow() {
    if (rowsOut_ >= header_.height)
        throw Error();
    if (!entropy_)
        StartScan();
    if (rowsOut_ >= mcuRowEnd_)
        DecodeMcuRow();
    return lines_.data() + static_cast<std::size_t>(rowsOut_++ - mcuRowStart_) * lineBytes_;
}

} // namespace

// A null output pointer skips that value. The caller owns the result and releases it with
// DeleteDecoder.
Decoder *CreateDecoder(IStream *source, unsigned *width, unsigned *height, bool *colour, int *densityUnit,
                       short *xDensity, short *yDensity) {
    if (source == nullptr)
        throw Error();
    JpegHeader header = ReadJpegHeader(*source);
    if (width)
        *width = static_cast<unsigned>(header.width);
    if (height)
        *height = static_cast<unsigned>(header.height);
    if (colour)
        *colour = header.components.size() == 3;
    // The unit is 0 when jfif is unset; otherwise 0, 1 and 2 become 1, 2 and 3, and larger values
    // become 1.
    if (densityUnit)
        *densityUnit = !header.jfif ? 0 : header.jfifUnit <= 2 ? header.jfifUnit + 1 : 1;
    if (xDensity)
        *xDensity = header.xDensity;
    if (yDensity)
        *yDensity = header.yDensity;
    return new DecoderImpl(*source, std::move(header), false);
}

// Produces the same kind of decoder with the plain paths forced throughout.
Decoder *detail::CreateReferenceDecoder(IStream *source) {
    if (source == nullptr)
        throw Error();
    return new DecoderImpl(*source, ReadJpegHeader(*source), true);
}

void DeleteDecoder(Decoder *decoder) {
    delete decoder;
}

} // namespace Pelcodo
