// The focus tool's entry points: two passes along each row, then down the columns against the row
// delivered before, and at the last row back up; each pass delivers its rows again.
#include "focus_instance.h"

#include <fcstool/focus_step.h>

#include <kvapi_exec.h>
#include <kvwa/kvwa.h>
#include <kvwa/work_area.h>
#include <wahelpers/wa_helpers.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#define FCSTOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace fcstool {

namespace {

enum : int { kNoSource = 114, kPaneHelpCommand = 4, kNotHandled = -1 };

bool IsGrey(int type) {
    return type == 8 || type == 32;
}
bool IsDeep(int type) {
    return type == 32 || type == 64;
}
// The result is also the distance between neighbouring pixels, so it turns a column number into a
// byte offset within a row.
int PixelBytes(int type) {
    return WATypeBitsPerPixel(type) / 8;
}

// Channels of a row in a work area's layout as red, green, blue (grey: the value three times).
void ReadChannels(const uint8_t *row, int type, int count, int32_t *channels) {
    // Grey is spread over three values as well, so the passes need no path of their own for it.
    for (int i = 0; i < count; ++i, channels += 3) {
        const uint8_t *p = row + static_cast<ptrdiff_t>(i) * PixelBytes(type);
        switch (type) {
        case 8:
            channels[0] = channels[1] = channels[2] = p[0];
            break;
        case 16:
            channels[0] = p[2], channels[1] = p[1], channels[2] = p[0];
            break;
        case 32:
            // Words are stored low byte first: the bytes 0x34, 0x12 give 0x1234.
            channels[0] = channels[1] = channels[2] = p[0] | p[1] << 8;
            break;
        default:
            channels[0] = p[4] | p[5] << 8, channels[1] = p[2] | p[3] << 8, channels[2] = p[0] | p[1] << 8;
            break;
        }
    }
}

// Filters one image row per object; what has to last from row to row lives in the instance data
// and in the output work area. Rows must come top to bottom, since the down pass reads the row
// above as already delivered and the last row starts the way back up.
class RowPasses {
public:
    RowPasses(KV_SITE *site, KV_TOOL *tool, FocusInstanceData *data)
        : site_(site), tool_(tool), d_(data), step_(data->strength, IsDeep(data->outputType) ? 65535 : 255) {}

    int Row(int y) {
        const int n = d_->width;
        int32_t *row = d_->rowBuffer;
        const uint8_t *source = WAPixRowAddress(y, d_->sourcePixels);
        if (!source)
            return kKvErrBadArgument;
        ReadChannels(source + static_cast<ptrdiff_t>(d_->x0) * PixelBytes(d_->outputType), d_->outputType, n,
                     row);
        // The row is changed in place, so the left neighbour read here is already filtered. With
        // strength 32 the step is (32 * p + 32 * x) / 64, and the values 0, 100, 100 become 0, 50,
        // 75.
        for (int i = 1; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                row[3 * i + c] = step_(row[3 * (i - 1) + c], row[3 * i + c]);
        // Runs over the first pass's results: 0, 50, 75 become 31, 62, 75. The last pixel has no
        // right neighbour and keeps its value.
        for (int i = n - 2; i >= 0; --i)
            for (int c = 0; c < 3; ++c)
                row[3 * i + c] = step_(row[3 * (i + 1) + c], row[3 * i + c]);
        int answer = Deliver(y, row);
        // The first row has nothing above it, so it stays as the two horizontal passes left it
        // until the way back up.
        if (y > d_->y0) {
            if (!Down(y - 1, row))
                return kKvErrBadArgument;
            answer = Deliver(y, row);
        }
        // The last row is found from the rectangle: with y0 2 and height 5 it is row 6, and c then
        // runs from 5 down to 2. A one-row rectangle gets no vertical pass at all.
        if (y - d_->y0 + 1 == d_->height && y > d_->y0) {
            for (int c = y - 1; c >= d_->y0; --c) {
                // The buffer is refilled with row c as delivered and then stepped against row c +
                // 1, which is already final because the loop goes upward.
                if (!Delivered(c, row) || !Down(c + 1, row))
                    return kKvErrBadArgument;
                answer = Deliver(c, row);
            }
        }
        return answer;
    }

private:
    // Each value of row becomes the step of itself after the delivered value of row `above`.
    bool Down(int above, int32_t *row) {
        // The neighbour comes from the output work area and not from the buffer, which holds the
        // row being changed.
        const uint8_t *delivered = WAPixRowAddress(above, d_->deliveredPixels);
        if (!delivered)
            return false;
        const int n = d_->width, bytes = PixelBytes(d_->outputType);
        delivered += static_cast<ptrdiff_t>(d_->x0) * bytes;
        int32_t previous[3];
        for (int i = 0; i < n; ++i) {
            // One pixel is decoded at a time, so the neighbouring row needs no buffer of its own.
            ReadChannels(delivered + static_cast<ptrdiff_t>(i) * bytes, d_->outputType, 1, previous);
            for (int c = 0; c < 3; ++c)
                row[3 * i + c] = step_(previous[c], row[3 * i + c]);
        }
        return true;
    }

    bool Delivered(int y, int32_t *row) {
        const uint8_t *delivered = WAPixRowAddress(y, d_->outputPixels);
        if (!delivered)
            return false;
        ReadChannels(delivered + static_cast<ptrdiff_t>(d_->x0) * PixelBytes(d_->outputType), d_->outputType,
                     d_->width, row);
        return true;
    }

    // Packs the buffer with red in the lowest bits, the reverse of the stored channel order, and
    // hands the row to the host. Entry 0 is column x0; entries past width keep the zeros of their
    // allocation.
    int Deliver(int y, const int32_t *row) {
        const int n = d_->width;
        if (IsDeep(d_->outputType)) {
            auto *out = static_cast<uint64_t *>(d_->outputRow);
            // The multiplication copies a grey word into all three channel places: 0x1234 becomes
            // 0x123412341234. Colours are widened before the shift because blue lands above bit
            // 31.
            for (int i = 0; i < n; ++i)
                out[i] = IsGrey(d_->outputType) ? uint64_t(row[3 * i]) * 0x000100010001ull
                                                : uint64_t(row[3 * i]) | uint64_t(row[3 * i + 1]) << 16 |
                                                      uint64_t(row[3 * i + 2]) << 32;
        } else {
            auto *out = static_cast<uint32_t *>(d_->outputRow);
            // Red 1, green 2, blue 3 pack to 0x030201; grey 0x7F packs to 0x7F7F7F.
            for (int i = 0; i < n; ++i)
                out[i] = IsGrey(d_->outputType) ? uint32_t(row[3 * i]) * 0x010101u
                                                : uint32_t(row[3 * i]) | uint32_t(row[3 * i + 1]) << 8 |
                                                      uint32_t(row[3 * i + 2]) << 16;
        }
        return VXInsertProcessedRow(site_, tool_, y, d_->outputRow, d_->writer);
    }

    KV_SITE *site_;
    KV_TOOL *tool_;
    FocusInstanceData *d_;
    FocusStep step_;
};

// Gives back whatever a run obtained, complete or not. Handles become null as they are released,
// so a second call finds nothing left to do.
void EndRun(KV_SITE *site, KV_TOOL *tool, FocusInstanceData *data) {
    std::free(std::exchange(data->rowBuffer, nullptr));
    std::free(std::exchange(data->outputRow, nullptr));
    if (data->writer)
        VXEndInsertProcessedRow(site, tool, std::exchange(data->writer, nullptr));
    for (WAPIX **pixels : {&data->sourcePixels, &data->outputPixels, &data->deliveredPixels})
        if (*pixels)
            WAPixDelete(std::exchange(*pixels, nullptr));
}

} // namespace

} // namespace fcstool

using namespace fcstool;

FCSTOOL_EXPORT intptr_t ToolHelp(KV_SITE *site, int command, void *) {
    if (command != kPaneHelpCommand)
        return kNotHandled;
    // 20000 is the number of the module string from which the help service reads the help id.
    return VXCallStandardHelp(site, FcstoolModule(), 20000);
}

FCSTOOL_EXPORT intptr_t ToolInit(KV_SITE *site, KV_TOOL *tool) {
    // A profile value outside the range is held to it, 300 becoming 255. Without an entry the
    // strength is 0, which leaves the picture unchanged.
    if (FocusInstanceData *data = FocusData(site, tool))
        data->strength = ClampStrength(VXGetProfileInt(site, "Focus", "TolR", 0));
    return 0;
}

FCSTOOL_EXPORT intptr_t ToolTerminate(KV_SITE *site, KV_TOOL *tool) {
    if (FocusInstanceData *data = FocusData(site, tool))
        VXWriteProfileInt(site, "Focus", "TolR", data->strength);
    return 0;
}

// Reading parameter 55 copies this instance's strength and output type into the tool that value
// points to.
FCSTOOL_EXPORT intptr_t ToolGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int, void *value) {
    if (id != 55)
        return 0;
    auto *target = static_cast<KV_TOOL *>(value);
    // Only another focus instance has this layout.
    if (!target || VXGetToolID(site, target) != VXGetToolID(site, tool))
        return kKvErrBadArgument;
    FocusInstanceData *from = FocusData(site, tool), *to = FocusData(site, target);
    to->strength = from->strength;
    to->outputType = from->outputType;
    return 0;
}

FCSTOOL_EXPORT intptr_t ToolSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value) {
    // Parameter 55 acts on reading, so setting it is accepted without effect.
    if (id == 55)
        return 0;
    if (const int answer = VXDefSetParameter(site, tool, id, index, value))
        return answer;
    // The default handler has stored the raw number by now. Holding it here, 1000 becoming 255,
    // keeps the pane and the profile at the strength the step really uses.
    if (id == 0)
        if (FocusInstanceData *data = FocusData(site, tool))
            data->strength = ClampStrength(data->strength);
    return 0;
}

namespace fcstool {
namespace {

// Fills the instance data for a run and answers 0, or an error with everything obtained so far
// still in place; the caller must then call EndRun.
int BeginRun(KV_SITE *site, KV_TOOL *tool, FocusInstanceData *data) {
    if (!data->source)
        return kNoSource;
    KvWA2000::WA *output = nullptr;
    if (const int answer = VXGetOutWA(site, tool, &output))
        return answer;
    if (!output)
        return kNoSource;
    data->outputType = output->GetType();
    RECT rect{};
    // This answer is looked at only after output is released, so a failure here still gives the
    // work area back.
    const int rectAnswer = VXGetOutRectE(site, tool, &rect);
    const bool sameType = output->GetType() == data->source->GetType();
    data->sourcePixels = WAPixCreate(data->source, 0);
    data->outputPixels = WAPixCreate(output, 0);
    // A second accessor on the output: Down reads neighbours through it, while Delivered fetches
    // the row to change through the first.
    data->deliveredPixels = WAPixCreate(output, 0);
    output->Release();
    if (rectAnswer)
        return rectAnswer;
    // The row passes read the source in the output's layout.
    if (!sameType)
        return kKvErrBadArgument;
    data->x0 = rect.left, data->y0 = rect.top;
    data->width = rect.right - rect.left, data->height = rect.bottom - rect.top;
    if (!data->sourcePixels || !data->outputPixels || !data->deliveredPixels)
        return kKvErrOutOfMemory;
    data->writer = VXInitInsertProcessedRow(site, tool, &data->rowLength, 0);
    if (!data->writer)
        return kNoSource;
    // Deliver writes width entries into outputRow, which has rowLength of them, so width may not
    // be larger: a 500-pixel rectangle with a row length of 400 is filtered over 400.
    data->width = std::min(data->width, data->rowLength);
    // Has to come before the allocations, where a negative width would turn into a huge size_t.
    if (data->width <= 0)
        return kKvErrBadArgument;
    data->rowBuffer =
        static_cast<int32_t *>(std::calloc(static_cast<size_t>(data->width) * 3, sizeof(int32_t)));
    if (!data->rowBuffer)
        return kKvErrOutOfMemory;
    // The element size must match the pointer type Deliver casts outputRow to.
    data->outputRow = std::calloc(static_cast<size_t>(data->rowLength), IsDeep(data->outputType) ? 8 : 4);
    if (!data->outputRow)
        return kNoSource;
    return 0;
}

} // namespace
} // namespace fcstool

// What a refused start obtained is freed at once, whether or not ProcessEnd follows.
FCSTOOL_EXPORT intptr_t ToolProcessBegin(KV_SITE *site, KV_TOOL *tool) {
    FocusInstanceData *data = FocusData(site, tool);
    if (!data)
        return kNoSource;
    const int answer = BeginRun(site, tool, data);
    if (answer)
        EndRun(site, tool, data);
    return answer;
}

FCSTOOL_EXPORT intptr_t ToolPreprocessRow(KV_SITE *site, KV_TOOL *tool, int y) {
    FocusInstanceData *data = FocusData(site, tool);
    // These are set by a successful start and cleared by EndRun, so a row outside a run is
    // refused.
    if (!data || !data->writer || !data->rowBuffer || !data->outputRow)
        return kKvErrBadArgument;
    // The object is rebuilt for every row, so a strength changed during a run counts from the next
    // row on.
    return RowPasses(site, tool, data).Row(y);
}

FCSTOOL_EXPORT intptr_t ToolProcessEnd(KV_SITE *site, KV_TOOL *tool) {
    if (FocusInstanceData *data = FocusData(site, tool))
        EndRun(site, tool, data);
    return 0;
}
