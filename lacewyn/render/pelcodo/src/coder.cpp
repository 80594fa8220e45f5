/*
 * Encodes an image as a JPEG stream row by row, holding just one MCU row of samples in memory.
 * Creating the coder already writes every header up to the scan into the sink. Each row then lands
 * as samples in the coefficient buffer; once an MCU row is full, that buffer is transformed in
 * place, Huffman-coded and reused. The row that reaches the image height also pads the last MCU
 * row and ends the stream, so rows must come top first and exactly height of them complete the
 * image.
 */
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
    void ConvertLine(const std::uint8_t *row, int line);
    void ConvertGreyLine(const std::uint8_t *row, int line);
    void ConvertColourLine(const std::uint8_t *row, int line);
    void PlanTransformRuns();
    void CompleteMcuRow();
    void Finish();

    // Borrowed, not owned: the sink must outlive the coder.
    OStream &sink_;
    int width_, height_;
    bool colour_;
    std::vector<Component> components_;
    McuGeometry geometry_;
    std::array<QuantTable, 2> quant_;
    std::array<Divisors, 2> divisors_;
    std::vector<std::int16_t> coefficients_;    // one MCU row
    // Sized for colour only; grey leaves it empty.
    std::vector<std::int16_t> pendingChroma_;   // chroma sums of the first line of each pair
    int wholeMcus_;                             // MCUs a row's own pixels fill
    std::array<std::uint8_t, 48> paddedTail_{}; // the last, partly filled MCU of a line
    // Image row at which the current MCU row begins, so rowsReceived_ minus this is the line
    // within it.
    int mcuRowStart_ = 0;
    // Counts the repeated rows at the bottom too, so it can end above height_.
    int rowsReceived_ = 0;
    std::unique_ptr<HuffmanEncoder> encoder_;
    // Neighbouring blocks of an MCU row that share a quantisation table are transformed together.
    struct TransformRun {
        int firstBlock, blocks, quantTable;
    };
    std::vector<TransformRun> transformRuns_;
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
    // Must come before everything below that uses geometry_, and before the components' map and
    // firstBlock are read, since MakeComponent sets neither.
    geometry_ = LayOutMcu(components_, width, height);
    wholeMcus_ = width / geometry_.mcuWidth;
    coefficients_.resize(static_cast<std::size_t>(geometry_.mcusPerRow) * geometry_.shortsPerMcu);
    PlanTransformRuns();
    if (colour)
        pendingChroma_.resize(static_cast<std::size_t>(geometry_.mcusPerRow) * kPendingChromaPerMcu);

    WriteStartOfImage(sink_);
    WriteJfifSegment(sink_, densityUnit, xDensity, yDensity);
    WriteComment(sink_);
    // Both quantisation tables are passed even for grey, whereas the Huffman tables below are
    // limited to the ids in use.
    WriteQuantTables(sink_, quant_, oneQuantSegment);
    WriteFrameHeader(sink_, width, height, components_);
    // DC tables first, then AC, each id once in ascending order.
    const int tableCount = colour ? 2 : 1;
    for (int id = 0; id < tableCount; ++id)
        WriteHuffmanTable(sink_, StandardDcTable(id), 0, id);
    for (int id = 0; id < tableCount; ++id)
        WriteHuffmanTable(sink_, StandardAcTable(id), 1, id);
    WriteScanHeader(sink_, components_);
    // Built last because it needs the finished layout. Entries 2 and 3 of both arrays stay null,
    // which suffices as components use only ids 0 and 1.
    encoder_ = std::make_unique<HuffmanEncoder>(
        sink_, components_, geometry_,
        std::array<const HuffmanTable *, 4>{&StandardDcTable(0), &StandardDcTable(1)},
        std::array<const HuffmanTable *, 4>{&StandardAcTable(0), &StandardAcTable(1)});
}

void CoderImpl::WriteRow(const void *row) {
    // Also rejects calls after the stream has ended, so Finish cannot run twice.
    if (rowsReceived_ >= height_)
        throw Error();
    // Lines turn into samples as they come, so the caller's row is read once and never copied.
    const auto *pixels = static_cast<const std::uint8_t *>(row);
    ConvertLine(pixels, rowsReceived_ - mcuRowStart_);
    ++rowsReceived_;
    // The last row repeats down to the end of its MCU row.
    if (rowsReceived_ == height_) {
        for (; rowsReceived_ - mcuRowStart_ < geometry_.mcuHeight; ++rowsReceived_)
            ConvertLine(pixels, rowsReceived_ - mcuRowStart_);
    }
    if (rowsReceived_ - mcuRowStart_ == geometry_.mcuHeight) {
        CompleteMcuRow();
        // The buffer needs no clearing, as the next MCU row overwrites every sample in it.
        mcuRowStart_ = rowsReceived_;
    }
    if (rowsReceived_ >= height_)
        Finish();
}

void CoderImpl::ConvertLine(const std::uint8_t *row, int line) {
    if (wholeMcus_ < geometry_.mcusPerRow) {
        // The last pixel repeats to the end of the last MCU.
        const std::size_t channels = colour_ ? 3 : 1;
        // For a colour row of 35 pixels and MCUs 16 wide, wholeMcus_ is 2, the tail starts at byte
        // 96 and own is 9; the loop then copies the last pixel 13 times to fill bytes 9 to 47.
        const std::size_t own = static_cast<std::size_t>(width_ - wholeMcus_ * geometry_.mcuWidth) * channels;
        const std::uint8_t *tail = row + static_cast<std::size_t>(wholeMcus_ * geometry_.mcuWidth) * channels;
        std::memcpy(paddedTail_.data(), tail, own);
        for (std::size_t at = own; at < static_cast<std::size_t>(geometry_.mcuWidth) * channels;
             at += channels)
            std::memcpy(paddedTail_.data() + at, tail + own - channels, channels);
    }
    if (colour_)
        ConvertColourLine(row, line);
    else
        ConvertGreyLine(row, line);
}

void CoderImpl::ConvertGreyLine(const std::uint8_t *row, int line) {
    // The map gives, for each pixel of this line within an MCU, its index among the MCU's shorts.
    // Samples are stored as 0..255, with no centring here.
    const std::uint16_t *lineMap = components_[0].map.data() + line * geometry_.mcuWidth;
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        std::int16_t *base = coefficients_.data() + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        const std::uint8_t *pixels =
            mcu < wholeMcus_ ? row + static_cast<std::size_t>(mcu) * geometry_.mcuWidth : paddedTail_.data();
        for (int l = 0; l < geometry_.mcuWidth; ++l)
            base[lineMap[l]] = pixels[l];
    }
}

void CoderImpl::ConvertColourLine(const std::uint8_t *row, int line) {
    ColourRowLayout layout;
    layout.lumaRows = geometry_.vMax;
    layout.mcus = wholeMcus_;
    layout.shortsPerMcu = static_cast<std::size_t>(geometry_.shortsPerMcu);
    // A block is 64 shorts, so a firstBlock of 4 puts the chroma samples at offset 256.
    layout.cbOffset = static_cast<std::size_t>(components_[1].firstBlock) * 64;
    layout.crOffset = static_cast<std::size_t>(components_[2].firstBlock) * 64;
    // The qualifier is needed because the member function of the same name hides the free one.
    detail::ConvertColourLine(row, line, layout, coefficients_.data(), pendingChroma_.data());
    if (wholeMcus_ < geometry_.mcusPerRow) {
        const std::size_t at = static_cast<std::size_t>(wholeMcus_);
        layout.mcus = 1;
        // The padded MCU uses its own slot of pending sums. Both lines of a pair split at the same
        // MCU, so the second line finds what the first one left there.
        detail::ConvertColourLine(paddedTail_.data(), line, layout,
                                  coefficients_.data() + at * layout.shortsPerMcu,
                                  pendingChroma_.data() + at * kPendingChromaPerMcu);
    }
}

// Walks the block sequence of a whole MCU row and closes a run wherever the table changes or the
// blocks end. Colour with 2x2 luma gives runs of 4 and 2 blocks in turn; grey gives one run across
// the row. The plan holds for every MCU row, so it is made once.
void CoderImpl::PlanTransformRuns() {
    const int blocks = geometry_.mcusPerRow * geometry_.blocksPerMcu;
    const auto tableOf = [this](int block) {
        return components_[geometry_.blockComponent[block % geometry_.blocksPerMcu]].quantTable;
    };
    for (int start = 0, end = 1; end <= blocks; ++end)
        if (end == blocks || tableOf(end) != tableOf(start)) {
            transformRuns_.push_back({start, end - start, tableOf(start)});
            start = end;
        }
}

void CoderImpl::CompleteMcuRow() {
    for (const TransformRun &run : transformRuns_)
        ForwardTransformBlocks(coefficients_.data() + static_cast<std::size_t>(run.firstBlock) * 64,
                               run.blocks, divisors_[run.quantTable]);
    encoder_->EncodeMcuRow(coefficients_.data());
}

void CoderImpl::Finish() {
    // The order matters: leftover code bits must precede the end marker, and the buffered tail
    // must reach Write before the sink is told to finish.
    encoder_->FlushBits();
    WriteEndOfImage(sink_);
    sink_.Flush();
    sink_.Finish();
}

} // namespace

// The checks run before construction because the constructor dereferences the sink and starts
// writing at once. The caller releases the result with DeleteCoder.
Coder *CreateCoder(OStream *sink, int width, int height, bool colour, int quality, bool singleRowLuma,
                   bool oneQuantSegment, int densityUnit, short xDensity, short yDensity) {
    // Sizes are 16-bit fields of the frame header.
    if (sink == nullptr || width < 1 || width > 65535 || height < 1 || height > 65535)
        throw Error();
    return new CoderImpl(sink, width, height, colour, quality, singleRowLuma, oneQuantSegment, densityUnit,
                         xDensity, yDensity);
}

// Null is allowed. The stream is ended by the last WriteRow, not here.
void DeleteCoder(Coder *coder) {
    delete coder;
}

} // namespace Pelcodo
