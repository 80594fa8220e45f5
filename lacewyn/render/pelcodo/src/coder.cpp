#include "pelcodo/coder.h"

#include "colour_conversion.h"
#include "forward_dct.h"
#include "geometry.h"
#include "huffman_encoder.h"
#include "jfif_writer.h"
#include "quality.h"
#include "tables.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Pelcodo {

namespace {

using namespace detail;

// A component whose quantisation and Huffman tables all have the same id.
Component MakeComponent(int id, int h, int v, int tables) {
    Component c;
    c.id = id;
    c.h = h;
    c.v = v;
    c.quantTable = c.dcTable = c.acTable = tables;
    return c;
}

class CoderImpl final : public Coder {
public:
    CoderImpl(OStream *sink, int width, int height, bool colour, int quality, bool singleRowLuma,
              bool oneQuantSegment, int densityUnit, short xDensity, short yDensity);
    void WriteRow(const void *row) override;

private:
    void CompleteMcuRow();
    void ConvertGrey();
    void ConvertColour();
    void Finish();

    OStream &sink_;
    int width_, height_;
    bool colour_;
    std::vector<Component> components_;
    McuGeometry geometry_;
    std::array<QuantTable, 2> quant_;
    std::array<Divisors, 2> divisors_;
    std::vector<std::int16_t> coefficients_; // one MCU row
    std::vector<std::uint8_t> lines_;        // one MCU row of padded lines
    std::size_t rowBytes_, paddedRowBytes_;
    int mcuRowStart_ = 0;
    int rowsReceived_ = 0;
    std::unique_ptr<HuffmanEncoder> encoder_;
};

CoderImpl::CoderImpl(OStream *sink, int width, int height, bool colour, int quality, bool singleRowLuma,
                     bool oneQuantSegment, int densityUnit, short xDensity, short yDensity)
    : sink_(*sink), width_(width), height_(height), colour_(colour) {
    quant_[0] = ScaledQuantTable(kLuminanceQuantBase, quality);
    quant_[1] = ScaledQuantTable(kChrominanceQuantBase, quality);
    divisors_[0] = MakeDivisors(quant_[0].values);
    divisors_[1] = MakeDivisors(quant_[1].values);
    if (colour) {
        components_ = {MakeComponent(1, 2, singleRowLuma ? 1 : 2, 0), MakeComponent(2, 1, 1, 1),
                       MakeComponent(3, 1, 1, 1)};
    } else {
        components_ = {MakeComponent(1, 1, 1, 0)};
    }
    geometry_ = LayOutMcu(components_, width, height);
    const std::size_t channels = colour ? 3 : 1;
    rowBytes_ = static_cast<std::size_t>(width) * channels;
    paddedRowBytes_ = static_cast<std::size_t>(geometry_.paddedWidth) * channels;
    coefficients_.resize(static_cast<std::size_t>(geometry_.mcusPerRow) * geometry_.shortsPerMcu);
    lines_.resize(paddedRowBytes_ * geometry_.mcuHeight);

    WriteStartOfImage(sink_);
    WriteJfifSegment(sink_, densityUnit, xDensity, yDensity);
    WriteComment(sink_);
    WriteQuantTables(sink_, quant_, oneQuantSegment);
    WriteFrameHeader(sink_, width, height, components_);
    // DC tables first, then AC, each id once in ascending order.
    const int tableCount = colour ? 2 : 1;
    for (int id = 0; id < tableCount; ++id)
        WriteHuffmanTable(sink_, StandardDcTable(id), 0, id);
    for (int id = 0; id < tableCount; ++id)
        WriteHuffmanTable(sink_, StandardAcTable(id), 1, id);
    WriteScanHeader(sink_, components_);
    encoder_ = std::make_unique<HuffmanEncoder>(
        sink_, components_, geometry_,
        std::array<const HuffmanTable *, 4>{&StandardDcTable(0), &StandardDcTable(1)},
        std::array<const HuffmanTable *, 4>{&StandardAcTable(0), &StandardAcTable(1)});
}

void CoderImpl::WriteRow(const void *row) {
    if (rowsReceived_ >= height_)
        throw Error();
    const std::size_t channels = colour_ ? 3 : 1;
    std::uint8_t *line =
        lines_.data() + static_cast<std::size_t>(rowsReceived_ - mcuRowStart_) * paddedRowBytes_;
    std::memcpy(line, row, rowBytes_);
    for (std::size_t at = rowBytes_; at < paddedRowBytes_; at += channels)
        std::memcpy(line + at, line + rowBytes_ - channels, channels);
    ++rowsReceived_;
    // The last row repeats down to the end of its MCU row.
    if (rowsReceived_ == height_) {
        for (; rowsReceived_ - mcuRowStart_ < geometry_.mcuHeight; ++rowsReceived_)
            std::memcpy(lines_.data() +
                            static_cast<std::size_t>(rowsReceived_ - mcuRowStart_) * paddedRowBytes_,
                        line, paddedRowBytes_);
    }
    if (rowsReceived_ - mcuRowStart_ == geometry_.mcuHeight) {
        CompleteMcuRow();
        mcuRowStart_ = rowsReceived_;
    }
    if (rowsReceived_ >= height_)
        Finish();
}

void CoderImpl::CompleteMcuRow() {
    if (colour_)
        ConvertColour();
    else
        ConvertGrey();
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        std::int16_t *base = coefficients_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int b = 0; b < geometry_.blocksPerMcu; ++b)
            ForwardTransformBlock(base + b * 64,
                                  divisors_[components_[geometry_.blockComponent[b]].quantTable]);
    }
    encoder_->EncodeMcuRow(coefficients_.data());
}

void CoderImpl::ConvertGrey() {
    const std::uint16_t *map = components_[0].map.data();
    for (int k = 0; k < geometry_.mcuHeight; ++k) {
        const std::uint8_t *line = lines_.data() + static_cast<std::size_t>(k) * paddedRowBytes_;
        const std::uint16_t *lineMap = map + k * geometry_.mcuWidth;
        for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
            std::int16_t *base =
                coefficients_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
            const std::uint8_t *pixels = line + static_cast<std::size_t>(mcu) * geometry_.mcuWidth;
            for (int l = 0; l < geometry_.mcuWidth; ++l)
                base[lineMap[l]] = pixels[l];
        }
    }
}

void CoderImpl::ConvertColour() {
    ColourRowLayout layout;
    layout.lumaRows = geometry_.vMax;
    layout.mcus = geometry_.mcusPerRow;
    layout.shortsPerMcu = static_cast<std::size_t>(geometry_.shortsPerMcu);
    layout.cbOffset = static_cast<std::size_t>(components_[1].firstBlock) * 64;
    layout.crOffset = static_cast<std::size_t>(components_[2].firstBlock) * 64;
    ConvertColourRow(lines_.data(), paddedRowBytes_, layout, coefficients_.data());
}

void CoderImpl::Finish() {
    encoder_->FlushBits();
    WriteEndOfImage(sink_);
    sink_.Flush();
    sink_.Finish();
}

} // namespace

Coder *CreateCoder(OStream *sink, int width, int height, bool colour, int quality, bool singleRowLuma,
                   bool oneQuantSegment, int densityUnit, short xDensity, short yDensity) {
    // Sizes are 16-bit fields of the frame header.
    if (sink == nullptr || width < 1 || width > 65535 || height < 1 || height > 65535)
        throw Error();
    return new CoderImpl(sink, width, height, colour, quality, singleRowLuma, oneQuantSegment, densityUnit,
                         xDensity, yDensity);
}

void DeleteCoder(Coder *coder) {
    delete coder;
}

} // namespace Pelcodo
