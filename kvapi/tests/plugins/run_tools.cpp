// Tools for run tests: pixel filters that read the run's source row by row, a self-driving tool,
// and one tool for each method and method bit a run distinguishes.
#include <kvapi.h>
#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>
#include <platform/module/module_strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Filters pixels one row at a time and registers one tool for each row of kTools, most of them the
// same inverting filter under different capability bits. A run goes through Begin, then ReadRow
// for a row and FilterPoint for its pixels, then End. The self-driving tool uses SelfBegin and
// SelfRow instead and writes its rows itself. All of them share the one global state, so only one
// run can be active at a time, and End must follow before the next Begin clears it.
#define TOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Ramp inverts just as Invert does and also puts the low eight bits of x into the top field of the
// packed pixel.
enum class Filter { Identity, Invert, Ramp };

// Fault bits of parameter 1 of kvtest_faulty.
enum : int32_t { kFailRow2 = 1, kFailEnd = 2, kFailBegin = 4 };

// The state of the running tool: SetPoint gets nothing but x.
struct RunState {
    KV_SITE *site = nullptr;
    KV_TOOL *tool = nullptr;
    Filter filter = Filter::Identity;
    KvWA2000::WA *source = nullptr;
    // Null when the run has no source; ReadRow then succeeds without preparing values, and
    // FilterPoint answers kKvNoResult64.
    KV_WAROWREADER *reader = nullptr;
    int sourceType = 0;
    int outputType = 0;
    int width = 0;
    std::vector<uint8_t> row;
    // The current row's processed values, as wide as the output; an identity from 24-bit to 24-bit
    // answers its first sourceColumns values from the row itself.
    std::vector<uint64_t> values;
    unsigned valueCount = 0;
    // Points into the buffer of row, so row must not be resized while this is set. Null except for
    // the identity from 24-bit to 24-bit.
    const uint8_t *rgbRow = nullptr;
    unsigned sourceColumns = 0;
    KV_ROWWRITER *writer = nullptr;
    RECT rect{};
    std::vector<uint32_t> processed;
};
RunState state;

// What the tools were asked to do, for tests: ProcessBegin, ProcessEnd, PreprocessRow.
int calls[3];

// The types are flag values, not bit depths: 16 is three bytes of 8-bit colour, 32 is one 16-bit
// grey word, and 64, the fallback, is three 16-bit words.
int BytesPerPixel(int type) {
    return type == 8 ? 1 : type == 16 ? 3 : type == 32 ? 2 : 6;
}

// A tool without parameter 1 has no faults. The value is read from the tool at each check and not
// kept in state, so it survives the clearing in Begin and End.
int32_t Faults(KV_SITE *site, KV_TOOL *tool) {
    int32_t faults = 0;
    if (VXGetParamDimension(site, tool, 1) > 0)
        VXGetParameter(site, tool, 1, 0, &faults);
    return faults;
}

// Channels of source pixel x as processed channels (red first), and their maximum.
void SourceChannels(int x, unsigned (&c)[3], unsigned &max) {
    // An output larger than the source repeats the source's last column.
    x = std::clamp(x, 0, state.width - 1);
    const uint8_t *p = state.row.data() + static_cast<size_t>(x) * BytesPerPixel(state.sourceType);
    // Joins two bytes, low byte first, without needing an aligned address: 0x34, 0x12 gives
    // 0x1234. The index counts words, not bytes.
    auto word = [p](int i) { return unsigned(p[2 * i]) | unsigned(p[2 * i + 1]) << 8; };
    switch (state.sourceType) {
    case 8:
        c[0] = c[1] = c[2] = p[0];
        max = 255;
        break;
    case 16:
        c[0] = p[2], c[1] = p[1], c[2] = p[0];
        max = 255;
        break;
    case 32:
        c[0] = c[1] = c[2] = word(0);
        max = 65535;
        break;
    default:
        c[0] = word(2), c[1] = word(1), c[2] = word(0);
        max = 65535;
        break;
    }
}

// Puts the channels into the layout of the output type, with t above them. For type 16, channels
// 10, 20, 30 and t = 5 give 0x051E140A. Grey outputs take only c[0]. The 16-bit layouts widen to
// 64 bits before shifting, since a shift by 32 or 48 is undefined on a 32-bit value.
uint64_t Pack(const unsigned (&c)[3], unsigned t) {
    switch (state.outputType) {
    case 32:
        return uint64_t{c[0]} | uint64_t{t} << 48;
    case 64:
        return uint64_t{c[0]} | uint64_t{c[1]} << 16 | uint64_t{c[2]} << 32 | uint64_t{t} << 48;
    case 16:
        return (c[0] & 255) | (c[1] & 255) << 8 | (c[2] & 255) << 16 | uint32_t{t} << 24;
    default:
        return (c[0] & 255) | uint32_t{t} << 24;
    }
}

uint64_t Filtered(int x) {
    unsigned c[3], max;
    SourceChannels(x, c, max);
    // The maximum follows the source depth, so 10 becomes 245 in an 8-bit channel and 65525 in a
    // 16-bit one.
    if (state.filter != Filter::Identity)
        for (unsigned &channel : c)
            channel = max - channel;
    // Uses the unclamped x, so the ramp goes on in columns beyond the source. Column 300 gives 44.
    const unsigned t = state.filter == Filter::Ramp ? static_cast<unsigned>(x) & 255 : 0;
    return Pack(c, t);
}

// The call's answer is not looked at; wa starts as null, so null tells the caller that no work
// area was written.
KvWA2000::WA *WorkAreaParam(KV_SITE *site, KV_TOOL *tool, int id) {
    KvWA2000::WA *wa = nullptr;
    VXGetParameterByRef(site, tool, id, 0, &wa);
    return wa;
}

intptr_t Begin(KV_SITE *site, KV_TOOL *tool, Filter filter) {
    ++calls[0];
    // Leaves before state is touched, though the call has already been counted.
    if (Faults(site, tool) & kFailBegin)
        return 43;
    state = {};
    state.site = site;
    state.tool = tool;
    state.filter = filter;
    state.source = WorkAreaParam(site, tool, -5);
    if (!state.source)
        state.source = WorkAreaParam(site, tool, -4);
    // A run without a source is no error: it still succeeds, with state left otherwise empty.
    if (!state.source)
        return 0;
    KvWA2000::WA *output = nullptr;
    VXGetOutWA(site, tool, &output);
    state.sourceType = state.source->GetType();
    state.outputType = output ? output->GetType() : state.sourceType;
    state.width = state.source->GetW();
    // One byte more: the identity reads each 24-bit pixel as four bytes.
    state.row.resize(static_cast<size_t>(state.width) * BytesPerPixel(state.sourceType) + 1);
    state.values.resize(std::max(state.width, output ? output->GetW() : 0));
    // Must come after row has its final size. FilterPoint's fast path hangs on this pointer. At
    // width 64 the row has 193 bytes, and the last pixel's four-byte read covers bytes 189 to 192.
    if (filter == Filter::Identity && state.sourceType == 16 && state.outputType == 16)
        state.rgbRow = state.row.data();
    if (output)
        output->Release();
    VXInitGetWARow(site, state.source, &state.reader);
    return 0;
}

} // namespace

TOOL_EXPORT intptr_t IdentityBegin(KV_SITE *site, KV_TOOL *tool) {
    return Begin(site, tool, Filter::Identity);
}
TOOL_EXPORT intptr_t InvertBegin(KV_SITE *site, KV_TOOL *tool) {
    return Begin(site, tool, Filter::Invert);
}
TOOL_EXPORT intptr_t RampBegin(KV_SITE *site, KV_TOOL *tool) {
    return Begin(site, tool, Filter::Ramp);
}

// Parameter 55 copies the fault bits into the instance given as the value place.
TOOL_EXPORT intptr_t PreviewGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int, void *destination) {
    if (id != 55)
        return 96;
    // The destination is a tool here and not a buffer, so the bits go in through VXSetParameter
    // and its answer is passed on.
    const int32_t faults = Faults(site, tool);
    return VXSetParameter(site, static_cast<KV_TOOL *>(destination), 1, 0, &faults);
}

#ifdef KVAPI_TEST_ANIMATION
// The animation variant: every tool of this module animates single-layer documents itself.
struct AnimationCalls {
    // The preview test reads this object through a struct of its own with the same fields in the
    // same order, so both must change together.
    int starts = 0;
    int ends = 0;
    int lastEndFlag = -1;
    void *window = nullptr;
    void *mask = nullptr;
};
AnimationCalls animationCalls;

TOOL_EXPORT AnimationCalls *KvTestAnimationCalls() {
    return &animationCalls;
}

TOOL_EXPORT int StartTunemAnimation(KV_SITE *, KV_TOOL *, void *window, void *smoothMask) {
    ++animationCalls.starts;
    animationCalls.window = window;
    animationCalls.mask = smoothMask;
    return 0;
}

TOOL_EXPORT int EndTunemAnimation(KV_SITE *, KV_TOOL *, int flag) {
    ++animationCalls.ends;
    animationCalls.lastEndFlag = flag;
    return 0;
}
#endif

TOOL_EXPORT int *KvTestCalls() {
    return calls;
}

TOOL_EXPORT intptr_t ReadRow(KV_SITE *site, KV_TOOL *tool, int y) {
    ++calls[2];
    // Faults is only asked at row 2. Rows before it have gone through by then, which leaves a run
    // that fails halfway.
    if (y == 2 && (Faults(site, tool) & kFailRow2))
        return 41;
    if (!state.reader)
        return 0;
    if (!VXGetWARow(site, y, state.row.data(), state.source, 0, state.width, state.reader))
        return 16;
    const int count = static_cast<int>(state.values.size());
    // SetPoint converts the row's own pixels; only the columns beyond them are prepared here.
    const int direct = state.rgbRow ? state.width : 0;
    // With the identity shortcut, a source 64 wide and an output 100 wide, only columns 64 to 99
    // are filled; otherwise the loop starts at 0.
    for (int x = direct; x < count; ++x)
        state.values[x] = Filtered(x);
    state.sourceColumns = static_cast<unsigned>(direct);
    state.valueCount = static_cast<unsigned>(count);
    return 0;
}

TOOL_EXPORT uint64_t FilterPoint(int x) {
    // The cast turns a negative x into a huge number, so one comparison rejects both ends of the
    // range, here and in the last line.
    if (static_cast<unsigned>(x) < state.sourceColumns) [[likely]] {
        // Blue, green, red bytes become red, green, blue: a byte swap of four bytes read at once.
        uint32_t word;
        std::memcpy(&word, state.rgbRow + 3 * static_cast<size_t>(x), 4);
        // Bytes 0x11, 0x22, 0x33 and a following 0x44 load as 0x44332211 on a little-endian
        // machine. The swap gives 0x11223344, and the shift drops the neighbour's byte, leaving
        // 0x112233, the same as Pack with t = 0.
        return __builtin_bswap32(word) >> 8;
    }
    return static_cast<unsigned>(x) < state.valueCount ? state.values[x] : kKvNoResult64;
}

TOOL_EXPORT intptr_t End(KV_SITE *site, KV_TOOL *tool) {
    ++calls[1];
    // The reader is ended while the source is still held, because the call needs both. The null
    // checks let End follow a run that got only part of this. The fault is reported last, so a
    // failing End has still released everything.
    if (state.reader)
        VXEndGetWARow(site, state.source, state.reader);
    if (state.writer)
        VXEndInsertProcessedRow(site, tool, state.writer);
    if (state.source)
        state.source->Release();
    state = {};
    return (Faults(site, tool) & kFailEnd) ? 42 : 0;
}

// Self-driving: each PreprocessRow writes its row itself.
TOOL_EXPORT intptr_t SelfBegin(KV_SITE *site, KV_TOOL *tool) {
    if (const intptr_t answer = Begin(site, tool, Filter::Invert))
        return answer;
    int width = 0;
    state.writer = VXInitInsertProcessedRow(site, tool, &width, 0);
    if (!state.writer)
        return 16;
    KvWA2000::WA *output = nullptr;
    FrgRecord *fragment = nullptr;
    VXGetOutWA(site, tool, &output);
    VXGetOutFrg(site, tool, &fragment);
    VXGetOutRect(site, fragment, output, &state.rect, 1);
    // Only the rectangle is needed later, so the output and the fragment are given back at once.
    output->Release();
    DeleteFragment(fragment);
    state.processed.resize(std::max(1, width));
    return 0;
}

TOOL_EXPORT intptr_t SelfRow(KV_SITE *site, KV_TOOL *tool, int y) {
    if (const intptr_t answer = ReadRow(site, tool, y))
        return answer;
    // Columns are counted in the output but stored from the rectangle's left edge: with left = 10,
    // x = 12 goes to processed[2]. The width from SelfBegin must cover the rectangle.
    for (int x = state.rect.left; x < state.rect.right; ++x)
        state.processed[x - state.rect.left] = static_cast<uint32_t>(Filtered(x));
    return VXInsertProcessedRow(site, tool, y, state.processed.data(), state.writer);
}

namespace {

// Entry bases: 5 ProcessBegin, 6 PreprocessRow, 7 SetPoint, 8 ProcessEnd, 9 to 12 the mask forms.
enum : int { kIdentity = 300, kInvert = 320, kRamp = 340, kSelf = 360, kMasks = 380, kPreview = 400 };

// A function's number is its entry base plus its offset, so 326 is kInvert + 6. 367 is absent
// because SelfRow leaves nothing for a SetPoint to do. 385 to 392 name the same four functions
// twice, once for the mask forms.
const platform::KvModuleString kStrings[] = {
    {100, "kvtest_identity"},
    {104, "Identity..."},
    {110, "kvtest_invert"},
    {114, "Inverting..."},
    {120, "kvtest_ramp"},
    {130, "kvtest_self"},
    {140, "kvtest_single"},
    {150, "kvtest_layers"},
    {160, "kvtest_layer_masks"},
    {170, "kvtest_bracket"},
    {180, "kvtest_direct"},
    {190, "kvtest_nosource"},
    {200, "kvtest_separate"},
    {210, "kvtest_backup"},
    {220, "kvtest_clearflags"},
    {230, "kvtest_faulty"},
    {240, "kvtest_picky"},
    {250, "kvtest_wholedoc"},
    {260, "kvtest_rgb_only"},
    {262, "RGB only"},
    {270, "kvtest_newout"},
    {280, "kvtest_preview"},
    {305, "IdentityBegin"},
    {306, "ReadRow"},
    {307, "FilterPoint"},
    {308, "End"},
    {325, "InvertBegin"},
    {326, "ReadRow"},
    {327, "FilterPoint"},
    {328, "End"},
    {345, "RampBegin"},
    {346, "ReadRow"},
    {347, "FilterPoint"},
    {348, "End"},
    {365, "SelfBegin"},
    {366, "SelfRow"},
    {368, "End"},
    {385, "InvertBegin"},
    {386, "ReadRow"},
    {387, "FilterPoint"},
    {388, "End"},
    {389, "InvertBegin"},
    {390, "ReadRow"},
    {391, "FilterPoint"},
    {392, "End"},
    {403, "PreviewGetParameter"},
    {405, "InvertBegin"},
    {406, "ReadRow"},
    {407, "FilterPoint"},
    {408, "End"},
};

constexpr uint16_t kAllRowTypes = 8 | 16 | 32 | 64;

struct ToolDef {
    int stringBase;
    int entryBase;
    uint32_t caps;
    uint16_t types = kAllRowTypes;
    const KV_TOOLPARAMDESC *const *params = nullptr;
    uint16_t privateSize = 0;
    bool previewable = false; // every fragment type and the direct method, as a preview asks
};

const KV_TOOLPARAMDESC kFaults = {1, 0, 0, 1, 0, 0, 0};
const KV_TOOLPARAMDESC *const kFaultyParams[] = {&kFaults, nullptr};
const KV_TOOLPARAMDESC kAcceptable = {-12, 0, 0, 1, 0, 0, 0};
const KV_TOOLPARAMDESC *const kPickyParams[] = {&kAcceptable, nullptr};
// A new output's size, resolution, type and palette.
const KV_TOOLPARAMDESC kSize = {-17, 0, 8, 1, 0, 0, 0};
const KV_TOOLPARAMDESC kResolution = {-18, 0, 4, 1, 0, 8, 0};
const KV_TOOLPARAMDESC kType = {-19, 0, 1, 1, 0, 12, 0};
const KV_TOOLPARAMDESC kPalette = {-20, 0, 7, 16, 0, 16, 0};
const KV_TOOLPARAMDESC *const kNewOutputParams[] = {&kSize, &kResolution, &kType, &kPalette, nullptr};
// The palette starts at offset 16 and has 16 entries of four bytes, which makes 80 bytes in all.
// Moving a parameter above means adjusting this size.
constexpr uint16_t kNewOutputSize = 16 + 16 * 4;
// The document rectangle, the layer offset, the whole-document mode and the layer's flags.
const KV_TOOLPARAMDESC kLayerRect = {52, 0, 9, 1, 0, 0, 0};
const KV_TOOLPARAMDESC kLayerOffset = {53, 0, 8, 1, 0, 16, 0};
const KV_TOOLPARAMDESC kWholeMode = {58, 0, 0, 1, 0, 24, 0};
const KV_TOOLPARAMDESC kFlags = {59, 0, 0, 1, 0, 28, 0};
const KV_TOOLPARAMDESC *const kDocumentParams[] = {&kLayerRect, &kLayerOffset, &kWholeMode, &kFlags, nullptr};
constexpr uint16_t kDocumentSize = 32;
// Parameter 55 copies the settings into another instance, which a preview asks for.
const KV_TOOLPARAMDESC kCopySettings = {55, 0, 0, 1, 4, 0, 0};
// Offset 4 places the fault bits in the second half of the eight private bytes that the
// kvtest_preview row reserves.
const KV_TOOLPARAMDESC kPreviewFaults = {1, 0, 0, 1, 0, 4, 0};
const KV_TOOLPARAMDESC *const kPreviewParams[] = {&kCopySettings, &kPreviewFaults, nullptr};

const ToolDef kTools[] = {
    {100, kIdentity, 0},
    {110, kInvert, 0},
    {120, kRamp, 0},
    {130, kSelf, 0},
    {140, kInvert, 0x401},
    {270, kInvert, 0x401, kAllRowTypes, kNewOutputParams, kNewOutputSize},
    {150, kInvert, 1, kAllRowTypes, kDocumentParams, kDocumentSize},
    {160, kMasks, 1, kAllRowTypes, kDocumentParams, kDocumentSize},
    {170, kInvert, 3},
    {180, kInvert, 4},
    {190, kInvert, 0x80},
    {200, kInvert, 0x100},
    {210, kInvert, 0x200},
    {220, kInvert, 0x800},
    {230, kInvert, 0, kAllRowTypes, kFaultyParams, 4},
    {240, kInvert, 0, kAllRowTypes, kPickyParams, 4},
    {250, kInvert, 0x100000, kAllRowTypes, kDocumentParams, kDocumentSize},
    {260, kInvert, 0, 16 | 64},
    {280, kPreview, 0, kAllRowTypes, kPreviewParams, 8, true},
};

} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);

TOOL_EXPORT int ToolEntryPoint(KV_SITE *site) {
    for (const ToolDef &tool : kTools) {
        uint32_t caps[kKvImageTypeCount], fragments[kKvImageTypeCount], methods[kKvImageTypeCount];
        std::fill(std::begin(caps), std::end(caps), tool.caps);
        // Without previewable all three arrays repeat tool.caps, so a row's one number describes
        // it fully. With it, fragments become 0xff and methods 2, while caps stay as given.
        std::fill(std::begin(fragments), std::end(fragments), tool.previewable ? 0xffu : tool.caps);
        std::fill(std::begin(methods), std::end(methods), tool.previewable ? 2u : tool.caps);
        const KV_TOOLREG reg = {
            0,          0,         tool.stringBase, 0,    tool.entryBase, tool.privateSize,
            tool.types, fragments, methods,         caps, tool.params,    nullptr};
        if (const int answer = VXRegisterTool(site, &reg))
            return answer;
    }
    return 0;
}
