/*
 * Reads a picture file through a converter library and hands its rows to a sink, either whole or
 * shrunk into a box. The entry points at the end open the file and choose a reader; Prepare then
 * loads it, checks its header, settles the conversion, announces the picture to the sink and sizes
 * the buffers. RunBands fetches bands from the reader and gives each row to a callback, which
 * converts it and passes it on. Reader and pipeline share one parameter block, so values are
 * checked again after the reader has had a chance to change them.
 */
#include "read_pipeline.h"

#include "converter_library.h"
#include "file_stream.h"
#include "palette.h"
#include "read_stages.h"
#include "reader_choice.h"
#include "registry.h"
#include "row_order.h"
#include "text.h"
#include "wait_cursor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace imgxio {

namespace {

// Bytes one source row must hold for the row routines to stay inside it.
uint64_t SourceRowNeed(const ConvImageParams &p) {
    const uint64_t w = static_cast<uint64_t>(p.width);
    // Each plane is rounded up to whole bytes by itself: 4 planes of 1 bit at width 10 need 4 x 2
    // = 8 bytes, not the 5 of a packed row.
    if (p.planes > 1)
        return static_cast<uint64_t>(p.planes) * ((p.bitsPerPixel / p.planes * w + 7) / 8);
    const bool alpha = p.colorType == kColorGreyAlpha || p.colorType == kColorRgbAlpha;
    uint64_t pixelBits = p.bitsPerPixel;
    // Unpacked pixels take a byte each: 4 bits at width 5 need 5 bytes, but only 3 when packed.
    if (p.bitsPerPixel < 8 && !p.packed)
        pixelBits = 8;
    // Alpha adds one sample per pixel, so grey doubles and 24-bit colour becomes 24 / 3 x 4 = 32
    // bits.
    if (alpha)
        pixelBits = p.colorType == kColorGreyAlpha ? pixelBits * 2 : pixelBits / 3 * 4;
    return (pixelBits * w + 7) / 8;
}

// One read: the parameter block, the loaded reader and its entry points. RDCleanUp runs on
// destruction once RDReadHeader has been called.
struct ReadSession {
    // Open stores pointers into these two strings in the parameter block, so they are set before
    // it and must not change while the session lives.
    std::string fileName;
    std::string iniPath;
    std::unique_ptr<ConvImageParams> params;
    ConverterLibrary library;
    RDReadHeaderFn readHeader = nullptr;
    RDSetupReadingFn setupReading = nullptr;
    RDReadBandFn readBand = nullptr;
    RDCleanUpFn cleanUp = nullptr;
    // Optional: stays null when the reader does not export it, and RequestReduced then does
    // nothing.
    RDRequestReducedFn requestReduced = nullptr;
    bool cleanUpDue = false;

    // The body runs before the members are destroyed, so the library is still loaded and the block
    // still exists when RDCleanUp is called.
    ~ReadSession() {
        if (cleanUpDue)
            GuardedVoidCall(cleanUp, params.get());
    }

    Failure Open(const ConverterEntry &entry, IOStream &stream, QWidget *owner) {
        // Value-initialised, so that fields not set below start from their defaults or zero. An
        // allocation failure comes back as a code, not as an exception.
        params.reset(new (std::nothrow) ConvImageParams{});
        if (!params)
            return Own(kConvNoMemory);
        if (!library.Load(entry.path))
            return Own(kWrongConverter);
        readHeader = library.Find<RDReadHeaderFn>("RDReadHeader");
        setupReading = library.Find<RDSetupReadingFn>("RDSetupReading");
        readBand = library.Find<RDReadBandFn>("RDReadBand");
        cleanUp = library.Find<RDCleanUpFn>("RDCleanUp");
        // All four entry points are required, which lets later steps call them without testing for
        // null.
        if (!readHeader || !setupReading || !readBand || !cleanUp)
            return Own(kWrongConverter);
        requestReduced = library.Find<RDRequestReducedFn>("RDRequestReduced");
        ConvImageParams &p = *params;
        p.fileName = fileName.c_str();
        p.iniPath = iniPath.c_str();
        p.stream = &stream;
        p.owner = owner;
        p.imageIndex = 0;
        p.fixedOne = 1;
        // Points into the block itself, so the block has to stay at its address for the whole
        // read.
        p.palette = p.palettePlanes;
        return {};
    }

    Failure ReadHeader(char **passThrough, int passThroughValue) {
        // Set before the call, so a header read that fails halfway is cleaned up as well.
        cleanUpDue = true;
        int rc = GuardedCall(readHeader, params.get(), passThrough, passThroughValue);
        if (rc != 0)
            return FromConverter(rc);
        return AnnouncementValid(*params) ? Failure{} : Own(kConvInvalidFile);
    }

    // Asks a reader that knows how for a picture of at least width x height; what it then
    // announces passes the same checks as its header.
    Failure RequestReduced(int64_t width, int64_t height) {
        // Not an error: the picture simply stays at full size and the caller shrinks it.
        if (!requestReduced)
            return {};
        // The reader overwrites the block in place, so the old announcement is kept for the
        // comparison below.
        const ConvImageParams before = *params;
        int rc = GuardedCall(requestReduced, params.get(), static_cast<int>(width), static_cast<int>(height));
        if (rc != 0)
            return FromConverter(rc);
        const ConvImageParams &p = *params;
        // Conversion::Settle has already chosen the row routines from these fields, so a reduction
        // may change the size but not the kind of pixels.
        const bool sameKind = p.colorType == before.colorType && p.bitsPerPixel == before.bitsPerPixel &&
                              p.planes == before.planes && p.packed == before.packed &&
                              p.bgrOrder == before.bgrOrder && p.invertedGrey == before.invertedGrey;
        // A side smaller than the request only has to keep its full length: asking 120 x 90 of a
        // 100 x 300 picture accepts width 100 and heights from 90 to 300.
        const bool notBelow = p.width >= std::min<int64_t>(width, before.width) &&
                              p.height >= std::min<int64_t>(height, before.height) &&
                              p.width <= before.width && p.height <= before.height;
        return sameKind && notBelow && AnnouncementValid(p) ? Failure{} : Own(kConvInvalidFile);
    }
};

// Row geometry and conversion of one read, settled once.
struct Conversion {
    PaletteFlags flags;
    int sinkFormat = 0;
    bool alpha = false;
    StageChoice stages;
    RowRoutine stage1 = nullptr;
    RowRoutine stage2 = nullptr;
    size_t rowBlock = 0;
    int rowsPerBand = 0;
    // Size of the band buffer, worked out in SizeBands and allocated later in Allocate.
    size_t bandBytes = 0;
    std::vector<uint8_t> band, intermediate, output;
    RowContext context;

    Failure Settle(ConvImageParams &p, int accepted, bool thumbnail) {
        // Derives the flags from the colour type, then the sink format, then the row routines;
        // each step uses the results of the one before.
        flags.colour =
            p.colorType == kColorPalette || p.colorType == kColorRgb || p.colorType == kColorRgbAlpha;
        flags.palette = p.colorType == kColorGreyPalette || p.colorType == kColorPalette;
        flags.inverted = p.invertedGrey != 0;
        alpha = p.colorType == kColorGreyAlpha || p.colorType == kColorRgbAlpha;
        // May change the flags, so it has to come before the planes are settled and before the
        // colour flag helps to choose the sink format.
        ClassifyPalette(p.bitsPerPixel, p.palettePlanes, flags);
        SettlePalettePlanes(p.bitsPerPixel, p.palettePlanes, flags);
        sinkFormat = thumbnail ? kImExp24Bit : ChooseSinkFormat(p.bitsPerPixel, accepted, flags.colour);
        if (sinkFormat == 0 || (thumbnail && !(p.bitsPerPixel <= 24 || p.bitsPerPixel == 48)))
            return Own(kConvIllegalConversion);
        stages = ChooseStages({p.bitsPerPixel, p.planes != 1, p.packed != 0, flags.palette, flags.inverted,
                               p.bgrOrder != 0, alpha, sinkFormat});
        stage1 = Stage1Routine(stages.stage1);
        stage2 = Stage2Routine(stages.stage2);
        // Stage 2 is always needed. Stage 1 may be absent when its number is 0, but a chosen
        // number without a routine is a failure.
        if (!stages.possible || !stage2 || (stages.stage1 && !stage1))
            return Own(kConvIllegalConversion);
        return {};
    }

    // Band geometry (offsets 84 and 88) before RDSetupReading.
    Failure SizeBands(ConvImageParams &p) {
        // One row across all planes. AnnouncementValid has made both factors non-zero, which the
        // division below depends on.
        rowBlock = static_cast<size_t>(p.planes) * static_cast<size_t>(p.bytesPerLine);
        if (rowBlock > kConvMaxSize)
            return Own(kConvTooBig);
        // A reader may tie its band order to its row order; from here on only the resolved mode is
        // used.
        p.effectiveBandMode = p.bandMode == kConvBandsAsRowOrder ? p.rowOrder : p.bandMode;
        int64_t rows = p.maxBandRows;
        if (rows < 1)
            return Own(kConvGeneral);
        // A row count the reader insists on is not cut to the size limit here; if it is too large,
        // the check on bytes refuses it. Otherwise as many rows as fit are taken, and at least
        // one.
        if (!p.converterSetsBandRows)
            rows = std::min<int64_t>(rows, std::max<uint64_t>(1, kConvMaxSize / rowBlock));
        // A band never holds more rows than the picture has.
        rows = std::min<int64_t>(rows, p.height);
        // With alpha the band gets twice the room for its rows.
        uint64_t bytes = rowBlock * static_cast<uint64_t>(rows) * (alpha ? 2 : 1);
        if (bytes > kConvMaxSize)
            return Own(kConvTooBig);
        p.rowsPerBand = static_cast<int32_t>(rows);
        // RunBands checks bands against this copy, which matches the buffer even if the reader
        // changes the block later.
        rowsPerBand = p.rowsPerBand;
        bandBytes = static_cast<size_t>(bytes);
        return {};
    }

    // Sizes the three row buffers and fills the context that is passed to both stages. Call it
    // once, after SizeBands, since it uses bandBytes.
    Failure Allocate(const ConvImageParams &p) {
        const size_t width = static_cast<size_t>(p.width);
        size_t alphaOffset = 0;
        // Also yields where the alpha part of an output row begins; the row callbacks add this
        // offset to find the alpha values.
        size_t outputBytes = OutputRowBytes(sinkFormat, alpha, width, &alphaOffset);
        try {
            band.assign(bandBytes, 0);
            intermediate.assign(IntermediateRowBytes(stages, sinkFormat, alpha, width), 0);
            output.assign(outputBytes + 32, 0);
        } catch (const std::bad_alloc &) {
            return Own(kConvNoMemory);
        }
        context.width = width;
        context.sinkRowLength = PackedRowBytes(FormatBits(sinkFormat), width);
        context.planeStride = static_cast<size_t>(p.bytesPerLine);
        context.alphaOffset = alphaOffset;
        context.palette = p.palettePlanes;
        // The context keeps a plain pointer, so the output buffer must not be resized after this.
        context.output = output.data();
        return {};
    }

    // Runs one source row through the stages. The result lies in a shared buffer and holds only
    // until the next call, so a caller must pass it on or copy it first.
    const uint8_t *Convert(const uint8_t *sourceRow) {
        context.source = sourceRow;
        if (stage1) {
            context.intermediate = intermediate.data();
            stage1(context);
        } else {
            // Without a first stage the second one reads the band row directly; the cast is needed
            // because the field is a pointer to non-const.
            context.intermediate = const_cast<uint8_t *>(sourceRow);
        }
        stage2(context);
        return output.data();
    }
};

void SendPalette(CAbstractReadWA *sink, const ConvImageParams &p, const Conversion &conversion) {
    if (p.bitsPerPixel > 8)
        return;
    // 1 bit gives 2 entries and 8 bits give 256, the most the array below can hold, so deeper
    // pictures have to leave above.
    int count = 1 << p.bitsPerPixel;
    uint8_t entries[256 * 4];
    PlanesToEntries(p.palettePlanes, count, entries);
    // The inverting copy into 1-bit rows makes 0 black again, so the palette says so.
    if (conversion.sinkFormat == kImExp1Bit && conversion.stages.stage2 == 1)
        for (int i = 0; i < count; ++i)
            std::memset(entries + 4 * i, RampTruncated(i, count), 3);
    sink->SetPalette(0, 0, entries, count);
}

// a / b rounded, kept within int: converters hand on whatever count the file holds.
int RoundedResolution(int64_t a, int64_t b) {
    // Adding half the divisor rounds positive values to nearest: 29972 / 100 becomes 30022 / 100 =
    // 300.
    const int64_t value = (a + b / 2) / b;
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Turns the file's resolution into the pair given to the sink. Missing or unknown values leave 72
// x 72, and a missing y follows x.
void SendResolution(CAbstractReadWA *sink, const ConvImageParams &p) {
    int64_t x = p.xResolution, y = p.yResolution;
    int rx = 72, ry = 72;
    switch (p.resolutionUnit) {
    case 1: {
        // Only the ratio of the two counts: rx stays 72 and ry is scaled to it, so x = 300 and y =
        // 150 give ry = 36. A zero x is replaced by 72 to avoid dividing by zero.
        int64_t v = y ? y : (x ? x : 72);
        ry = RoundedResolution(v * 72, x ? x : 72);
        // A very small ratio can round to 0, which is not a usable resolution.
        if (ry == 0)
            ry = 72;
        break;
    }
    case 2:
        if (x) {
            rx = static_cast<int>(x);
            ry = static_cast<int>(y ? y : x);
        }
        break;
    case 3:
        if (x) {
            // From dots per centimetre to dots per inch, a factor of 2.54 in whole numbers: 118 x
            // 254 / 100 rounds to 300.
            rx = RoundedResolution(x * 254, 100);
            ry = RoundedResolution((y ? y : x) * 254, 100);
        }
        break;
    default:
        break;
    }
    sink->SetResolution(0, 0, rx, ry);
}

// Runs the band loop; `deliver` takes each row with its bottom-based number and answers a
// failure to stop. `withAlpha` tells it whether alpha rows go along (imgxio-chosen bands).
using Deliver = std::function<Failure(int row, const uint8_t *sourceRow, bool withAlpha)>;

// Fetches bands until the picture is complete or the reader has none left, and stops at the first
// failure from either the reader or the callback. Needs the buffers that Prepare set up.
Failure RunBands(ReadSession &session, Conversion &conversion, const Deliver &deliver) {
    ConvImageParams &p = *session.params;
    const RowOrder order{p.height, p.rowOrder == kConvBottomRowFirst};
    int delivered = 0;
    if (p.effectiveBandMode != kConvBandsByConverter) {
        // Here imgxio decides which rows come next, walking through the picture in the file's own
        // row order.
        int row = order.FirstRow();
        while (delivered < p.height) {
            int left = p.height - delivered;
            // row counts from the bottom, as the callback wants it, and is flipped for the reader.
            p.bandFirstRow = RowOrder::Flip(row, p.height);
            // The last band is shortened to what is left: 10 rows in bands of 4 are asked for as
            // 4, 4 and 2.
            if (!p.converterSetsBandRows)
                p.bandRows = std::min(conversion.rowsPerBand, left);
            int rc = GuardedCall(session.readBand, &p, static_cast<void *>(conversion.band.data()));
            if (rc != 0)
                return FromConverter(rc);
            // The reader can write bandRows, so it is checked before any row is taken from the
            // buffer. The first row is worked out again from row, not read back from the block.
            if (!order.BandFits(RowOrder::Flip(row, p.height), p.bandRows, conversion.rowsPerBand, left))
                return Own(kConvGeneral);
            for (int k = 0; k < p.bandRows; ++k, row += order.Step(), ++delivered)
                if (Failure f = deliver(row, conversion.band.data() + k * conversion.rowBlock, true); f.code)
                    return f;
        }
        return {};
    }
    // Here the reader picks the bands, in whatever order it likes, and its own signal ends the
    // loop, not the number of rows.
    for (;;) {
        int rc = GuardedCall(session.readBand, &p, static_cast<void *>(conversion.band.data()));
        if (rc == kConvNoBandLeft)
            return {};
        if (rc != 0)
            return FromConverter(rc);
        int first = p.bandFirstRow, rows = p.bandRows;
        // Both numbers come from the reader, so they are checked against the picture, the buffer
        // and the rows still due before they are used.
        if (!order.BandFits(first, rows, conversion.rowsPerBand, p.height - delivered))
            return Own(kConvGeneral);
        for (int k = 0; k < rows; ++k, ++delivered)
            if (Failure f = deliver(order.RowOfBand(first, k),
                                    conversion.band.data() + k * conversion.rowBlock, false);
                f.code)
                return f;
    }
}

// Steps 2 to 13 of both reads: load, header, checks, conversion, bands, setup, buffers. The
// sink sees SetSize through `announce`, which answers non-zero to refuse.
Failure Prepare(ReadSession &session, Conversion &conversion, const ConverterEntry &entry, IOStream &stream,
                QWidget *owner, int accepted, bool thumbnail, char **passThrough, int passThroughValue,
                const std::function<Failure()> &announce) {
    // The order of the steps matters: each one relies on values that the earlier ones have checked
    // or filled in, and the first failure ends the preparation.
    if (Failure f = session.Open(entry, stream, owner); f.code)
        return f;
    if (Failure f = session.ReadHeader(passThrough, passThroughValue); f.code)
        return f;
    ConvImageParams &p = *session.params;
    if (Failure f = conversion.Settle(p, accepted, thumbnail); f.code)
        return f;
    // Comes after Settle because the sink is told the format, and before SizeBands because a
    // reduction made here changes the width, height and bytes per line.
    if (Failure f = announce(); f.code)
        return f;
    if (Failure f = conversion.SizeBands(p); f.code)
        return f;
    // The reader's setup already finds the final band geometry in the block.
    if (int rc = GuardedCall(session.setupReading, &p); rc != 0)
        return FromConverter(rc);
    // The reader may not change what it announced once imgxio sized its buffers on it.
    return conversion.Allocate(p);
}

} // namespace

// Checks what a reader has announced before anything is sized or converted from it. It is used for
// the header and again after a reduction.
bool AnnouncementValid(const ConvImageParams &p) {
    // Zero sizes and counts go first, since SourceRowNeed at the end divides by the number of
    // planes.
    if (p.width <= 0 || p.height <= 0 || p.colorType > 5 || p.bitsPerPixel == 0 || p.planes == 0 ||
        p.bytesPerLine <= 0)
        return false;
    // Limits each number by itself, so the later size calculations start from bounded values.
    if (static_cast<uint64_t>(p.width) > kConvMaxSize || static_cast<uint64_t>(p.height) > kConvMaxSize ||
        static_cast<uint64_t>(p.bytesPerLine) > kConvMaxSize)
        return false;
    const int b = p.bitsPerPixel;
    if (!(b <= 8 || b == 16 || b == 24 || b == 48))
        return false;
    // Separate planes are accepted only as three for 24 or 48 bits, or as four for 4 bits.
    if (!(p.planes == 1 || (p.planes == 3 && (b == 24 || b == 48)) || (p.planes == 4 && b == 4)))
        return false;
    // Both sides must agree: 24 and 48 bits have to be RGB, with or without alpha, and no other
    // depth may be.
    if ((b == 24 || b == 48) != (p.colorType == kColorRgb || p.colorType == kColorRgbAlpha))
        return false;
    // The row routines trust this length. A planar 24-bit picture 10 pixels wide needs 3 planes of
    // 10 bytes, 30 in all.
    return static_cast<uint64_t>(p.planes) * static_cast<uint64_t>(p.bytesPerLine) >= SourceRowNeed(p);
}

// Reads the whole picture, or a reduced one if the caller gave a smallest size. The sink gets
// size, format, alpha, palette and resolution before its first row, and a failure is reported here
// before it is returned.
Failure ReadIntoSink(const Registry &registry, int index, IOStream &stream, const std::string &fileName,
                     CAbstractReadWA *sink, QWidget *owner, int accepted, CProgress *progress,
                     char **passThrough, int passThroughValue, const SmallestNeeded *smallest) {
    WaitCursor cursor;
    ReadSession session;
    session.fileName = fileName;
    session.iniPath = registry.IniPath();
    Conversion conversion;
    Failure failure = Prepare(session, conversion, *registry.At(index), stream, owner, accepted, false,
                              passThrough, passThroughValue, [&]() -> Failure {
                                  ConvImageParams &p = *session.params;
                                  // The request comes before SetSize because the reader then
                                  // writes the reduced size into the block, and the sink has to be
                                  // told that one.
                                  if (smallest) {
                                      const PictureSize need = (*smallest)(p.width, p.height);
                                      if (Failure f = session.RequestReduced(need.width, need.height); f.code)
                                          return f;
                                  }
                                  if (sink->SetSize(0, 0, p.width, p.height) != 0)
                                      return Own(kSinkRefused);
                                  sink->SetFormat(0, 0, conversion.sinkFormat);
                                  sink->SetAlpha(0, 0, conversion.alpha ? 1 : 0);
                                  SendPalette(sink, p, conversion);
                                  SendResolution(sink, p);
                                  return {};
                              });
    if (failure.code == 0) {
        const int height = session.params->height;
        // The wait cursor is off while the rows are read, and comes back once progress has ended.
        cursor.Pause();
        if (progress)
            progress->Begin();
        int done = 0;
        failure =
            RunBands(session, conversion, [&](int row, const uint8_t *source, bool withAlpha) -> Failure {
                // The callback must finish with this buffer before the next row, which overwrites
                // it.
                const uint8_t *out = conversion.Convert(source);
                sink->PutRow(0, 0, row, out);
                // Alpha rows go along only when imgxio chose the bands; out is one buffer with the
                // alpha values behind the colour.
                if (withAlpha && conversion.alpha)
                    sink->PutAlphaRow(0, 0, row, out + conversion.context.alphaOffset);
                // Told the number of rows finished before this one, from 0 up to height - 1. An
                // answer of 0 cancels the read, though the current row has already been sent.
                if (progress && progress->Step(done, height) == 0)
                    return Own(kConvCancelled);
                ++done;
                return {};
            });
        // Runs after a failed or cancelled band loop too, so each Begin has its End.
        if (progress)
            progress->End();
        cursor.Resume();
    }
    if (failure.code) {
        cursor.Pause();
        // Reported while the session is alive, because the handle belongs to its library.
        Report(owner, failure, "", session.library.Handle());
    }
    return failure;
}

// Reads the picture shrunk into the box as 24-bit rows.
static Failure ReadThumbnail(const Registry &registry, int index, IOStream &stream,
                             const std::string &fileName, CAbstractReadWA *sink, QWidget *owner,
                             const RECT &box) {
    // Prepares like a full read, but announces the shrunk size and picks source rows and columns
    // to fill it.
    ReadSession session;
    session.fileName = fileName;
    session.iniPath = registry.IniPath();
    Conversion conversion;
    int64_t thumbW = 0, thumbH = 0;
    Failure failure =
        Prepare(session, conversion, *registry.At(index), stream, owner, kImExp24Bit, true, nullptr, 0,
                [&]() -> Failure {
                    ConvImageParams &p = *session.params;
                    // The box edges are widened before subtracting, so neither the difference nor
                    // the products below overflow an int.
                    thumbW = int64_t(box.right) - box.left;
                    thumbH = int64_t(box.bottom) - box.top;
                    // The tighter side decides. In a box of 120 x 90, a 500 x 1000 picture
                    // compares 45000 < 120000 and becomes 45 x 90, while 1000 x 500 becomes 120 x
                    // 60.
                    if (thumbH * p.width < thumbW * p.height)
                        thumbW = std::max<int64_t>(1, thumbH * p.width / p.height);
                    else
                        thumbH = std::max<int64_t>(1, thumbW * p.height / p.width);
                    // The thumbnail size was worked out from the full picture, so a reduction does
                    // not alter its proportions.
                    if (Failure f = session.RequestReduced(thumbW, thumbH); f.code)
                        return f;
                    if (sink->SetSize(0, 0, static_cast<int>(thumbW), static_cast<int>(thumbH)) != 0)
                        return Own(kSinkRefused);
                    sink->SetFormat(0, 0, kImExp24Bit);
                    sink->SetAlpha(0, 0, conversion.alpha ? 1 : 0);
                    SendPalette(sink, p, conversion);
                    return {};
                });
    if (failure.code == 0) {
        // Read after Prepare, since a reduction may have changed both; the sampling below must use
        // the size that really arrives.
        const int64_t height = session.params->height, width = session.params->width;
        std::vector<uint8_t> row(static_cast<size_t>(thumbW) * 3 + 32),
            alphaRow(static_cast<size_t>(thumbW) + 32);
        // One mark for each thumbnail row, because several source rows can fall on the same one.
        std::vector<bool> filled(static_cast<size_t>(thumbH), false);
        failure = RunBands(session, conversion, [&](int r, const uint8_t *source, bool withAlpha) -> Failure {
            // r is below height, so t stays below thumbH: with 500 rows shrunk to 60, rows 0 to 8
            // give 0 and row 9 gives 1.
            size_t t = static_cast<size_t>(thumbH * r / height);
            // The first source row to arrive wins; the others are skipped before the costly
            // conversion.
            if (filled[t])
                return {};
            filled[t] = true;
            const uint8_t *out = conversion.Convert(source);
            for (int64_t k = 0; k < thumbW; ++k) {
                // The same truncating rule across: at width 1000 shrunk to 120, column 119 is
                // taken from 991.
                size_t from = static_cast<size_t>(k * width / thumbW);
                std::memcpy(&row[3 * k], out + 3 * from, 3);
                // Alpha has one byte per pixel and is taken from the same column as the colour, so
                // the two stay aligned.
                if (conversion.alpha)
                    alphaRow[k] = out[conversion.context.alphaOffset + from];
            }
            sink->PutRow(0, 0, static_cast<int>(t), row.data());
            if (withAlpha && conversion.alpha)
                sink->PutAlphaRow(0, 0, static_cast<int>(t), alphaRow.data());
            return {};
        });
    }
    if (failure.code)
        Report(owner, failure, fileName, session.library.Handle());
    return failure;
}

// Opening and choosing for both name forms; failures here name the file.
template <typename Name, typename Body>
static int WithChosenReader(const Name &name, const std::string &narrowName, QWidget *owner, Body body) {
    // Stream and call scope live until the body returns, so the reader can use the open file
    // throughout. The result is 1 for success and 0 for failure.
    ConverterCallScope call;
    CImExp_FileStream stream;
    if (!stream.OpenRead(narrowName)) {
        Report(owner, Own(kConvCannotOpen), narrowName, nullptr);
        return 0;
    }
    Registry &registry = TheRegistry();
    // The chooser gets the name in the caller's own form, while opening and messages use the
    // narrow one. A negative index means that no reader was found.
    int index = ChooseReader(registry, stream, name, -1);
    if (index < 0) {
        Report(owner, Own(kConvUnknownFormat), narrowName, nullptr);
        return 0;
    }
    return body(registry, index, stream) ? 1 : 0;
}

// Shared by the narrow and wide entry points. wide may be null; when given, it serves only to
// choose the reader.
static int ReadFile(CAbstractReadWA *sink, QWidget *owner, const std::string &name, const std::wstring *wide,
                    int accepted, CProgress *progress, char **passThrough, int passThroughValue,
                    const SmallestNeeded *smallest = nullptr) {
    auto body = [&](Registry &registry, int index, IOStream &stream) {
        return ReadIntoSink(registry, index, stream, name, sink, owner, accepted, progress, passThrough,
                            passThroughValue, smallest)
                   .code == 0;
    };
    return wide ? WithChosenReader(*wide, name, owner, body) : WithChosenReader(name, name, owner, body);
}

// Runs without owner window, progress or pass-through data. The callback is passed by address and
// is used only during this call.
int ReadFileReduced(CAbstractReadWA *sink, const std::string &fileName, int accepted,
                    const SmallestNeeded &smallest) {
    return sink ? ReadFile(sink, nullptr, fileName, nullptr, accepted, nullptr, nullptr, 0, &smallest) : 0;
}

static int ReadThumb(CAbstractReadWA *sink, QWidget *owner, const std::string &name, const std::wstring *wide,
                     const RECT *box) {
    // The box is tested here, before it is read, for both entry points.
    if (!sink || !box)
        return 0;
    WaitCursor cursor;
    // An empty or reversed box would give a thumbnail without pixels, so it is reported before the
    // file is opened.
    if (box->right <= box->left || box->bottom <= box->top) {
        cursor.Pause();
        Report(owner, Own(kConvIllegalConversion), name, nullptr);
        return 0;
    }
    auto body = [&](Registry &registry, int index, IOStream &stream) {
        return ReadThumbnail(registry, index, stream, name, sink, owner, *box).code == 0;
    };
    return wide ? WithChosenReader(*wide, name, owner, body) : WithChosenReader(name, name, owner, body);
}

} // namespace imgxio

int ImExp_ReadFile(CAbstractReadWA *sink, QWidget *owner, const char *fileName, int accepted,
                   CProgress *progress, char **passThrough, int passThroughValue) {
    // The name must be tested before the call, which turns it into a std::string.
    if (!sink || !fileName)
        return 0;
    return imgxio::ReadFile(sink, owner, fileName, nullptr, accepted, progress, passThrough,
                            passThroughValue);
}

int ImExp_ReadFileW(CAbstractReadWA *sink, QWidget *owner, const wchar_t *fileName, int accepted,
                    CProgress *progress, char **passThrough, int passThroughValue) {
    if (!sink || !fileName)
        return 0;
    // A named copy, because its address is passed on and has to stay valid until the read is over.
    std::wstring wide(fileName);
    return imgxio::ReadFile(sink, owner, imgxio::ToUtf8(fileName), &wide, accepted, progress, passThrough,
                            passThroughValue);
}

int ImExp_ReadThumb(CAbstractReadWA *sink, QWidget *owner, const char *fileName, const RECT *box) {
    // Only the name is tested here; ReadThumb tests the sink and the box.
    if (!fileName)
        return 0;
    return imgxio::ReadThumb(sink, owner, fileName, nullptr, box);
}

int ImExp_ReadThumbW(CAbstractReadWA *sink, QWidget *owner, const wchar_t *fileName, const RECT *box) {
    if (!fileName)
        return 0;
    std::wstring wide(fileName);
    // The UTF-8 form opens the file and names it in messages, and the wide form chooses the
    // reader.
    return imgxio::ReadThumb(sink, owner, imgxio::ToUtf8(fileName), &wide, box);
}
