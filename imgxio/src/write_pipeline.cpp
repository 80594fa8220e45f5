/*
 * Writes one picture through a converter library picked from the registry. WriteJob::Run questions
 * the source, chooses writer and layout and loads the library; Write fills the ConvWriteParams
 * record, which the converter's setup may change. Settle then reads that record back to fix
 * packer, lookups and band size, and Bands fetches, packs and hands over the rows. The converter
 * is called in the order setup, header, bands, end, clean-up. The bytes go to a temporary that is
 * committed only when no step has failed.
 */
#include "converter_library.h"
#include "errors.h"
#include "file_stream.h"
#include "format_bits.h"
#include "palette.h"
#include "read_stages.h"
#include "registry.h"
#include "row_order.h"
#include "text.h"
#include "wait_cursor.h"
#include "write_packers.h"
#include "writer_choice.h"

#include <imgxio/imgxio.h>
#include <platform/atomicfile/atomic_file.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <vector>

namespace imgxio {

namespace {

// Both are bytes per band. The first sizes bands whose row count imgxio picks; the second is the
// ceiling in either case.
constexpr int64_t kBandTarget = 32512;
constexpr int64_t kBandLimit = 8323072;

// What the source holds, asked before anything else happens.
struct SourcePicture {
    int format = 0;
    int bits = 0;
    int kind = 0; // 0 plain, 1 irregular or inverted grey palette, 2 colour palette, 3 RGB
    uint8_t planes[3 * kPlaneSize] = {};
};

// False stops the write before a writer is looked for. Formats other than the two with a palette
// keep zeroed planes.
bool DescribeSource(const CAbstractWriteWA &source, bool wide, SourcePicture &picture) {
    if (source.GetFormat(0, 0, &picture.format) != 0)
        return false;
    picture.bits = FormatBits(picture.format);
    if (picture.bits == 0)
        return false;
    picture.kind = picture.bits >= 24 ? 3 : 0;
    if (picture.format == kImExp4Bit || picture.format == kImExp8BitIndexed) {
        uint8_t entries[256 * 4] = {};
        if (source.GetPalette(0, 0, entries) != 0)
            return false;
        EntriesToPlanes(entries, 1 << picture.bits, picture.planes);
        PaletteFlags flags{true, true, false};
        ClassifyPalette(picture.bits, picture.planes, flags);
        // The wide entry point treats every palette as colour, even a grey one, so its indexes and
        // entries are kept instead of being replaced by a ramp.
        picture.kind = wide || flags.colour ? 2 : (flags.palette || flags.inverted ? 1 : 0);
    }
    return true;
}

// Rounds to nearest for a >= 0 and b > 0: 72 per inch becomes (7200 + 127) / 254 = 28 per
// centimetre.
int RoundDiv(int64_t a, int64_t b) {
    return static_cast<int>((a + b / 2) / b);
}

// Entries from 2^bits to 254 become 0. The top entry of an 8-bit ramp is set apart, to exactly
// 255.
void FillGreyRamp(uint8_t *planes, int bits) {
    int n = 1 << bits;
    for (int i = 0; i < 255; ++i) {
        uint8_t v = i < n ? RampRounded(i, n) : 0;
        planes[i] = planes[kPlaneSize + i] = planes[2 * kPlaneSize + i] = v;
    }
    if (n == 256)
        planes[255] = planes[kPlaneSize + 255] = planes[2 * kPlaneSize + 255] = 255;
}

// A zero on either axis replaces both with 72. The flags are tried in the order inch, centimetre,
// screen, none, and a writer with none of them set gets the inch values.
void SetResolution(ConvWriteParams &p, uint16_t flags, int x, int y) {
    if (x == 0 || y == 0)
        x = y = 72;
    p.resolutionUnit = 2;
    p.xResolution = x, p.yResolution = y;
    if (flags & kWrResInch)
        return;
    if (flags & kWrResCentimetre) {
        p.resolutionUnit = 3;
        p.xResolution = RoundDiv(int64_t(x) * 100, 254);
        p.yResolution = RoundDiv(int64_t(y) * 100, 254);
    } else if (flags & kWrResScreen) {
        p.resolutionUnit = 4, p.xResolution = 640, p.yResolution = 480;
    } else if (flags & kWrResNone) {
        p.resolutionUnit = 0, p.xResolution = 0, p.yResolution = 0;
    }
}

// Bytes from a band row's start that a packer writes.
int64_t PackerFootprint(Packer packer, int64_t w, int64_t stride, int64_t copyLength) {
    using P = Packer;
    // Must match the rounding in Interleave, or the size worked out here would differ from what is
    // written.
    const int64_t stride16 = stride & ~int64_t(1);
    switch (packer) {
    case P::Copy:
        return copyLength;
    case P::Bits1ToNibbles:
        return (w + 1) / 2;
    case P::Bits1ToFourPlanes:
    case P::Nibbles4ToBitPlanes:
        // Planes closer together than their own length would overlap, and INT64_MAX makes Settle
        // refuse them. The last plane counts with its pixels alone: width 10 and stride 4 need 3 *
        // 4 + 2 = 14 bytes.
        return stride < (w + 7) / 8 ? INT64_MAX : 3 * stride + (w + 7) / 8;
    case P::Bits1ToBytes:
    case P::Nibbles4ToMappedBytes:
        return w;
    case P::Bits1ToRgb:
    case P::Nibbles4ToRgb:
    case P::Index8ToRgb:
    case P::BgrToRgb:
        return 3 * w;
    case P::Bits1ToRgbPlanes:
    case P::Nibbles4ToRgbPlanes:
    case P::Index8ToRgbPlanes:
    case P::BgrToRgbPlanes:
        return stride < w ? INT64_MAX : 2 * stride + w;
    case P::Index8AlphaToRgba:
    case P::BgrAlphaToRgba:
    case P::BgrAlphaToBgra:
    case P::BgrAlphaInterleaved:
        return 4 * w;
    case P::Index8AlphaToRgbaPlanes:
    case P::BgrAlphaToRgbaPlanes:
        return stride < w ? INT64_MAX : 3 * stride + w;
    case P::Bgr48ToRgb48:
    case P::Grey16ToRgb48:
        return 6 * w;
    case P::Bgr48ToRgb48Planes:
        return stride16 < 2 * w ? INT64_MAX : 2 * stride16 + 2 * w;
    case P::Bgr48AlphaToRgba64:
    case P::Bgr48AlphaToBgra64:
    case P::Bgr48AlphaInterleaved:
        return 8 * w;
    case P::Bgr48AlphaToRgba64Planes:
        return stride16 < 2 * w ? INT64_MAX : 3 * stride16 + 2 * w;
    case P::GreyAlphaPairs:
        return 2 * w;
    case P::Grey16AlphaPairs:
        return 4 * w;
    }
    // A Packer value without a case above ends here and is refused by Settle.
    return INT64_MAX;
}

// One write through one writer. Its destructor undoes whatever is still due.
class WriteJob {
public:
    // The source is held by reference and must outlive the job.
    WriteJob(const CAbstractWriteWA &source, QWidget *owner, std::string target, CProgress *progress)
        : source_(source), owner_(owner), target_(std::move(target)), progress_(progress) {}

    // Acts when Run was left by an exception; on its normal way Run has already called End and
    // cleared begun_.
    ~WriteJob() {
        if (begun_ && progress_)
            progress_->End();
    }

    // Name is the caller's own string type, narrow or wide, and goes to ChooseWriter as it came;
    // target_ holds the UTF-8 form.
    template <typename Name> bool Run(const Name &name, bool wide, char **passThrough, int passThroughValue);

private:
    Failure Write(char **passThrough, int passThroughValue);
    Failure Settle();
    Failure Bands();
    Failure HandleRow(int row, uint8_t *destination);

    const CAbstractWriteWA &source_;
    QWidget *owner_;
    std::string target_;
    CProgress *progress_;
    std::string iniPath_;
    SourcePicture picture_;
    WrittenLayout layout_;
    // Formats that suit the source and that the chosen writer also offers.
    uint32_t usable_ = 0;
    int width_ = 0, height_ = 0, xDpi_ = 0, yDpi_ = 0;
    ConverterLibrary library_;
    WRSetupWritingFn setup_ = nullptr;
    WRWriteHeaderFn header_ = nullptr;
    WRWriteBandFn band_ = nullptr;
    WREndWritingFn end_ = nullptr;
    WRCleanUpFn cleanUp_ = nullptr;
    ConvWriteParams params_{};
    // The record's palette pointer leads here, so what Settle changes is also what the writer sees
    // from the header call on.
    uint8_t writerPalette_[3 * kPlaneSize] = {};
    uint8_t map_[3 * kPlaneSize] = {};
    Packer packer_ = Packer::Copy;
    WriteRowContext context_;
    // Bytes of one band row with its planes together: planes times bytesPerLine.
    size_t bandRowLength_ = 0;
    std::vector<uint8_t> band_buffer_, sourceRow_;
    size_t sourceRowBytes_ = 0;
    // Set even without a progress object, so End also needs the pointer test.
    bool begun_ = false;
    // Counts rows packed so far in either band mode; Bands derives the rows left from it.
    int rowsDone_ = 0;
};

template <typename Name>
bool WriteJob::Run(const Name &name, bool wide, char **passThrough, int passThroughValue) {
    if (!DescribeSource(source_, wide, picture_))
        return false;
    const uint32_t mask = WriterFormatMask(picture_.format);
    Registry &registry = TheRegistry();
    iniPath_ = registry.IniPath();
    int writer = ChooseWriter(registry, mask, name);
    if (writer < 0) {
        Report(owner_, Own(kNoWriter), target_, nullptr);
        return false;
    }
    const ConverterEntry &entry = *registry.At(writer);
    usable_ = mask & entry.info.writerFormats;
    const uint32_t alphaBit = AlphaFormatBit(picture_.format);
    // Alpha is kept when the format has an alpha form, the writer offers it and the low byte of
    // the source's answer is not zero. Otherwise the picture is written without it.
    if (alphaBit && (entry.info.writerFormats & alphaBit) && (source_.HasAlpha(0, 0) & 0xFF))
        layout_ = AlphaLayout(picture_.format);
    else
        layout_ = ChooseWrittenLayout(usable_, picture_.bits);
    if (!layout_.found) {
        Report(owner_, Own(kNoWriter), target_, nullptr);
        return false;
    }
    // Bounding both sides here keeps the later row arithmetic, done in 64 bits, far from overflow.
    if (source_.GetSize(0, 0, &width_, &height_) != 0 || width_ <= 0 || height_ <= 0 ||
        width_ > kConvMaxSize || height_ > kConvMaxSize)
        return false;
    if (source_.GetResolution(0, 0, &xDpi_, &yDpi_) != 0)
        return false;
    // Write fills the rest of the record and leaves these fields alone, so this may come first.
    SetResolution(params_, entry.info.writerResolution, xDpi_, yDpi_);

    // Paused before each Report below, so the caller's cursor is back by then.
    WaitCursor cursor;
    if (!library_.Load(entry.path)) {
        cursor.Pause();
        Report(owner_, Own(kWrongConverter), target_, nullptr);
        return false;
    }
    Failure failure = Write(passThrough, passThroughValue);
    // Progress ends before a failure is reported, and clearing the flag keeps the destructor from
    // ending it twice.
    if (begun_ && progress_)
        progress_->End();
    begun_ = false;
    cursor.Pause();
    if (failure.code) {
        // library_ is a member and outlives Write, so its handle can still be passed on here.
        Report(owner_, failure, target_, library_.Handle());
        return false;
    }
    return true;
}

Failure WriteJob::Write(char **passThrough, int passThroughValue) {
    // The five entry points are looked up before the temporary is made, so an unusable library
    // costs no file.
    setup_ = library_.Find<WRSetupWritingFn>("WRSetupWriting");
    header_ = library_.Find<WRWriteHeaderFn>("WRWriteHeader");
    band_ = library_.Find<WRWriteBandFn>("WRWriteBand");
    end_ = library_.Find<WREndWritingFn>("WREndWriting");
    cleanUp_ = library_.Find<WRCleanUpFn>("WRCleanUp");
    if (!setup_ || !header_ || !band_ || !end_ || !cleanUp_)
        return Own(kWrongConverter);

    // The converter streams into a temporary beside the target, which replaces it only once
    // the whole picture is written; its stream gets a descriptor of its own to close.
    std::optional<platform::AtomicFile> temp;
    try {
        temp.emplace(target_);
    } catch (const platform::AtomicFileError &) {
        return Own(kConvCannotOpen);
    }
    const int fd = ::fcntl(temp->Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return Own(kConvCannotOpen);
    CImExp_FileStream stream;
    stream.Adopt(fd, target_);

    // Palette the writer receives.
    std::memcpy(writerPalette_, picture_.planes, sizeof writerPalette_);
    const bool grey = layout_.colorType == 0;
    // A plain grey picture stored as a palette image gets an even ramp, and so does a 4-bit one
    // with an irregular or inverted grey palette going to 8 bits. Other palette pictures pass on
    // their own entries.
    const bool rampPalette =
        layout_.colorType == 2 &&
        (picture_.kind == 0 || (picture_.kind == 1 && picture_.format == kImExp4Bit && layout_.bits == 8));
    if (layout_.bits <= 8 && (grey || rampPalette))
        FillGreyRamp(writerPalette_, layout_.bits);

    ConvWriteParams &p = params_;
    // The record names the final target although the bytes go through `stream` into the temporary.
    // The pointers set here lead to members and locals that last until clean-up has run.
    p.fileName = target_.c_str();
    p.iniPath = iniPath_.c_str();
    p.stream = &stream;
    p.owner = owner_;
    p.imageIndex = 0;
    p.fixedOne = 1;
    p.width = width_, p.height = height_;
    p.colorType = static_cast<uint16_t>(layout_.colorType);
    p.bitsPerPixel = p.totalBits = static_cast<uint16_t>(layout_.bits);
    // These are proposals: setup may change planes, line length, packing and bands, and Settle
    // works from what it finds afterwards.
    p.planes = 1;
    p.bytesPerLine = static_cast<int32_t>(PackedRowBytes(layout_.bits, static_cast<size_t>(width_)));
    p.packed = 1;
    p.palette = writerPalette_;
    p.bandMode = kConvBandsByImgxio, p.rowOrder = kConvTopRowFirst, p.maxBandRows = 1,
    p.effectiveBandMode = kConvBandsByImgxio, p.rowsPerBand = 1;
    p.bandFirstRow = 0, p.bandRows = 1;

    // Runs the converter's clean-up on each way out of the block below, exceptions included.
    struct CleanUp {
        WRCleanUpFn fn;
        ConvWriteParams *params;
        ~CleanUp() { GuardedVoidCall(fn, params); }
    };
    // The guard does not exist yet at this point, so a failed setup calls clean-up by hand.
    if (int rc = GuardedCall(setup_, &p, passThrough, passThroughValue); rc != 0) {
        GuardedVoidCall(cleanUp_, &p);
        return FromConverter(rc);
    }
    Failure failure;
    {
        // The guard's block closes before stream.Close(), so the converter still has an open
        // stream during clean-up.
        CleanUp cleanUp{cleanUp_, &p};
        failure = Settle();
        if (failure.code == 0) {
            if (progress_)
                progress_->Begin();
            // Set before the header call, so a header failure is still followed by End.
            begun_ = true;
            if (int rc = GuardedCall(header_, &p); rc != 0)
                failure = FromConverter(rc);
        }
        if (failure.code == 0) {
            try {
                // Settle has held rowsPerBand * bandRowLength_ to kBandLimit. Both buffers start
                // zeroed, so padding that no packer writes goes out as zeros.
                band_buffer_.assign(static_cast<size_t>(p.rowsPerBand) * bandRowLength_ + 64, 0);
                sourceRow_.assign(sourceRowBytes_ + 32, 0);
            } catch (const std::bad_alloc &) {
                failure = Own(kConvNoMemory);
            }
        }
        if (failure.code == 0)
            failure = Bands();
        // The converter's end call is made only after the bands succeeded, while clean-up runs in
        // either case.
        if (failure.code == 0)
            if (int rc = GuardedCall(end_, &p); rc != 0)
                failure = FromConverter(rc);
    }
    band_buffer_.clear();
    sourceRow_.clear();
    try {
        // Closing can be the first step to show a write error. It is reported only when nothing
        // failed earlier, so the first cause is kept.
        stream.Close();
    } catch (const IOStreamException &) {
        if (failure.code == 0)
            failure = Own(kConvDiskFull);
    }
    if (failure.code)
        return failure;
    // Reached without a failure only; the returns above leave the temporary uncommitted.
    try {
        temp->Commit();
    } catch (const platform::AtomicFileError &) {
        return Own(kConvDiskFull);
    }
    return {};
}

// Reads back the writer's wishes and settles the packer, its lookups and the band geometry.
Failure WriteJob::Settle() {
    ConvWriteParams &p = params_;
    if (p.planes < 1 || p.bytesPerLine < 1 || p.bytesPerLine > kConvMaxSize)
        return Own(kConvGeneral);
    const int64_t w = width_;
    const int s = picture_.bits;
    int t = layout_.bits;
    // Unpacked samples below 8 bits take a byte each, so the packer is chosen as for 8 bits.
    if (t < 8 && p.packed == 0)
        t = 8;
    const bool planar = p.planes > 1;
    packer_ = ChoosePacker(s, t, layout_.alpha, planar, p.bgrOrder != 0);

    // Lookups: the map for 8-bit output, the palette colours for 24-bit output.
    const int sourceEntries = s <= 8 ? 1 << s : 0;
    std::memcpy(map_, writerPalette_, kPlaneSize);
    // Nibbles4ToMappedBytes reads this map. A plain grey index is stretched to the sample range:
    // index 5 of 16 at 8 bits gives (255 * 5 + 7) / 15 = 85, but stays 5 for unpacked 4-bit
    // samples. Colour pictures keep their indexes.
    if (t == 8)
        for (int i = 0; i < sourceEntries; ++i) {
            if (picture_.kind == 0)
                map_[i] =
                    static_cast<uint8_t>(RoundDiv(int64_t((1 << layout_.bits) - 1) * i, sourceEntries - 1));
            else if (!(picture_.kind == 1 && layout_.bits == 8))
                map_[i] = static_cast<uint8_t>(i);
        }
    if (t == 24 && sourceEntries) {
        // The palette packers put out the planes in stored order, so red and blue trade places
        // here for a writer that takes interleaved blue, green, red. A plain grey picture gets a
        // ramp in the three planes.
        for (int i = 0; i < sourceEntries; ++i) {
            uint8_t *r = writerPalette_ + i;
            uint8_t *b = writerPalette_ + 2 * kPlaneSize + i;
            if (picture_.kind == 0)
                *r = r[kPlaneSize] = *b = RampRounded(i, sourceEntries);
            else if (picture_.kind == 2 && p.bgrOrder && !planar)
                std::swap(*r, *b);
        }
    }

    // Multiplied in 64 bits, so a large plane count from the converter is caught by the next test
    // and does not overflow.
    const int64_t rowLength = int64_t(p.planes) * p.bytesPerLine;
    if (rowLength > kConvMaxSize)
        return Own(kConvTooBig);
    bandRowLength_ = static_cast<size_t>(rowLength);
    const int64_t sourceColour = (w * s + 7) / 8;
    const int64_t sourceAlpha = layout_.alpha ? w * SinkAlphaBits(picture_.format) / 8 : 0;
    // Alpha lies behind the colour in the source row buffer: after three quarters of the writer's
    // row for 24 and 48 bits, after half for the others. A 24-bit row of 100 pixels with 400 bytes
    // puts it at 300.
    int64_t alphaOffset = rowLength;
    if (layout_.alpha)
        alphaOffset = (s == 24 || s == 48) ? rowLength / 4 * 3 : rowLength / 2;
    // A writer of an alpha type must count the alpha samples in its line.
    if (layout_.alpha && (alphaOffset < sourceColour || rowLength < sourceColour + sourceAlpha))
        return Own(kConvGeneral);
    // Becomes planeStride: the distance between planes for planar output, otherwise the length of
    // the colour data that Copy moves.
    const int64_t copyLength = planar ? p.bytesPerLine : sourceColour;
    // PackRow checks no bounds, so a line too short for the packer must be refused here.
    if (PackerFootprint(packer_, w, p.bytesPerLine, copyLength) > rowLength)
        return Own(kConvGeneral);
    // The largest of the three, because the buffer must take the colour, the alpha behind it and a
    // full writer row.
    sourceRowBytes_ = static_cast<size_t>(std::max({rowLength, sourceColour, alphaOffset + sourceAlpha}));

    p.effectiveBandMode = p.bandMode == kConvBandsAsRowOrder ? p.rowOrder : p.bandMode;
    // Rows of 3000 bytes give at most 32512 / 3000 = 10 per band, and a row longer than the target
    // still gets 1. A count set by the converter is not reduced, only refused when the band would
    // pass kBandLimit.
    int64_t rows = p.maxBandRows;
    if (!p.converterSetsBandRows)
        rows = std::max<int64_t>(1, std::min<int64_t>(rows, kBandTarget / rowLength));
    if (rows < 1 || rows * rowLength > kBandLimit)
        return Own(kConvTooBig);
    p.rowsPerBand = static_cast<int32_t>(rows);

    context_.width = static_cast<size_t>(w);
    context_.planeStride = static_cast<size_t>(copyLength);
    context_.palette = t == 8 ? map_ : writerPalette_;
    context_.alphaOffset = static_cast<size_t>(alphaOffset);
    return {};
}

// `row` counts from the picture's bottom. Colour and alpha share one buffer, where Settle has made
// sure that the alpha starts past the colour.
Failure WriteJob::HandleRow(int row, uint8_t *destination) {
    source_.GetRow(0, 0, row, sourceRow_.data());
    if (layout_.alpha)
        source_.GetAlphaRow(0, 0, row, sourceRow_.data() + context_.alphaOffset);
    context_.source = sourceRow_.data();
    context_.destination = destination;
    PackRow(packer_, context_);
    // Step gets the count before this row, from 0 to height - 1, and a result of 0 cancels the
    // write.
    if (progress_ && progress_->Step(rowsDone_, height_) == 0)
        return Own(kConvCancelled);
    ++rowsDone_;
    return {};
}

// Needs the geometry from Settle and a band buffer of rowsPerBand rows. Each band is filled row by
// row before the converter sees it.
Failure WriteJob::Bands() {
    ConvWriteParams &p = params_;
    const RowOrder order{height_, p.rowOrder == kConvBottomRowFirst};
    uint8_t *band = band_buffer_.data();
    if (p.effectiveBandMode == kConvBandsByConverter) {
        // The writer names each band; 1 ends.
        for (;;) {
            // The first band is the one the record holds after the header call, later ones are
            // what the band call left there. Once no rows are left BandFits refuses any further
            // band, so a writer that keeps asking cannot loop forever.
            if (!order.BandFits(p.bandFirstRow, p.bandRows, p.rowsPerBand, height_ - rowsDone_))
                return Own(kConvGeneral);
            const int first = p.bandFirstRow, rows = p.bandRows;
            for (int k = 0; k < rows; ++k)
                if (Failure f = HandleRow(order.RowOfBand(first, k), band + k * bandRowLength_); f.code)
                    return f;
            int rc = GuardedCall(band_, &p, static_cast<void *>(band));
            if (rc == kConvNoBandLeft)
                return {};
            if (rc != 0)
                return FromConverter(rc);
        }
    }
    // `row` is bottom-based while the record counts from the top. In a picture 10 high written top
    // first, row starts at 9 and Flip gives 0; after a band of 4 it is 5 and Flip gives 4.
    int row = order.FirstRow();
    while (rowsDone_ < height_) {
        const int left = height_ - rowsDone_;
        p.bandFirstRow = RowOrder::Flip(row, height_);
        // A converter that sets its own band rows keeps its bandRows when bands hold more than one
        // row, and BandFits then checks the value. Otherwise the last band shrinks to the rows
        // left.
        if (p.rowsPerBand == 1 || !p.converterSetsBandRows)
            p.bandRows = std::min(p.rowsPerBand, left);
        if (!order.BandFits(p.bandFirstRow, p.bandRows, p.rowsPerBand, left))
            return Own(kConvGeneral);
        const int rows = p.bandRows;
        for (int k = 0; k < rows; ++k, row += order.Step())
            if (Failure f = HandleRow(row, band + k * bandRowLength_); f.code)
                return f;
        if (int rc = GuardedCall(band_, &p, static_cast<void *>(band)); rc != 0)
            return FromConverter(rc);
    }
    return {};
}

} // namespace

} // namespace imgxio

// Returns 1 once the file is written and 0 on failure or a null source or name. resultSlot is only
// ever set to 0.
int ImExp_WriteFile(const CAbstractWriteWA *source, QWidget *owner, const char *fileName, int *resultSlot,
                    CProgress *progress, char **passThrough, int passThroughValue) {
    if (resultSlot)
        *resultSlot = 0;
    if (!source || !fileName)
        return 0;
    // Declared before the job, so it is destroyed after the job and the library the job holds.
    const imgxio::ConverterCallScope call;
    imgxio::WriteJob job(*source, owner, fileName, progress);
    return job.Run(std::string(fileName), false, passThrough, passThroughValue) ? 1 : 0;
}

int ImExp_WriteFileW(const CAbstractWriteWA *source, QWidget *owner, const wchar_t *fileName, int *resultSlot,
                     CProgress *progress, char **passThrough, int passThroughValue) {
    if (resultSlot)
        *resultSlot = 0;
    if (!source || !fileName)
        return 0;
    const imgxio::ConverterCallScope call;
    imgxio::WriteJob job(*source, owner, imgxio::ToUtf8(fileName), progress);
    // The wide name reaches ChooseWriter unconverted, and `true` makes DescribeSource keep
    // palettes as colour.
    return job.Run(std::wstring(fileName), true, passThrough, passThroughValue) ? 1 : 0;
}

// Tells whether some writer fits the name and, if a source is given, its format; nothing is loaded
// or written by this function itself. Without a source the mask admits all formats.
int FindWriter(const CAbstractWriteWA *source, const char *fileName) {
    using namespace imgxio;
    if (!fileName)
        return 0;
    uint32_t mask = 0xFFFFFFFF;
    if (source) {
        int format = 0;
        source->GetFormat(0, 0, &format);
        // `format` starts at 0, so a source that leaves it unset is answered with 0 here.
        if (format != 1 && format != 2 && format != 4 && format != 8 && format != 16)
            return 0;
        if (format == kImExp4Bit || format == kImExp8BitIndexed) {
            uint8_t entries[256 * 4];
            source->GetPalette(0, 0, entries);
        }
        mask = WriterFormatMask(format);
    }
    return ChooseWriter(TheRegistry(), mask, std::string(fileName)) >= 0 ? 1 : 0;
}
