// Converter tools for the tool-conversion tests: "Convert_To_8g" makes the input grey,
// "Convert_To_1" produces nothing. Both count their instances' Init and Terminate calls.
#include <kvapi.h>
#include <kvwa/wa_conv.h>
#include <kvwa/work_area.h>
#include <platform/module/module_strings.h>

#include <cstdint>

#define DEPTH_TOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Init, Terminate and ProcessBegin calls since the library was loaded.
int gDepthToolCalls[3];

const platform::KvModuleString kDepthToolStrings[] = {
    {100, "Convert_To_8g"}, {110, "Convert_To_1"},  {301, "DepthToolInit"},      {302, "DepthToolTerminate"},
    {305, "GreyBegin"},     {321, "DepthToolInit"}, {322, "DepthToolTerminate"}, {325, "NothingBegin"},
};

} // namespace

KV_EXPORT_MODULE_STRINGS(kDepthToolStrings);

DEPTH_TOOL_EXPORT int *DepthToolCalls() {
    return gDepthToolCalls;
}

DEPTH_TOOL_EXPORT intptr_t DepthToolInit(KV_SITE *, KV_TOOL *) {
    ++gDepthToolCalls[0];
    return 0;
}

DEPTH_TOOL_EXPORT intptr_t DepthToolTerminate(KV_SITE *, KV_TOOL *) {
    ++gDepthToolCalls[1];
    return 0;
}

// Writes an 8-bit grey copy of a 24-bit input as the output.
DEPTH_TOOL_EXPORT intptr_t GreyBegin(KV_SITE *site, KV_TOOL *tool) {
    ++gDepthToolCalls[2];
    KvWA2000::WA *input = nullptr;
    VXGetParameterByRef(site, tool, -4, 0, &input);
    if (!input)
        return 0;
    if (input->GetType() == WA_RGB) {
        KvWA2000::Ptr<KvWA2000::WA> grey =
            new KvWA2000::WA(WA_GRAY, input->GetW(), input->GetH(), nullptr, false);
        const auto reader = input->GetReadAccess();
        const auto writer = grey->GetAccess();
        for (int y = 0; y < input->GetH(); ++y)
            WA_Conv_RGB_To_Gray(reader->GetReadRow(y), 0, input->GetW(), writer->GetWriteRow(y));
        KvWA2000::WA *output = grey.get();
        VXSetParameterByRef(site, tool, -1, 0, &output);
    }
    input->Release();
    return 0;
}

DEPTH_TOOL_EXPORT intptr_t NothingBegin(KV_SITE *, KV_TOOL *) {
    ++gDepthToolCalls[2];
    return 0;
}

namespace {

// Method 3: the run calls ProcessBegin and ProcessEnd only; the tool does the rest, so it
// declares the input and output work areas itself.
const uint32_t kDepthToolFlags[kKvImageTypeCount] = {3, 3, 3, 3, 3, 3, 3};
constexpr uint16_t kDepthToolTypes = 1 | 2 | 4 | 8 | 16 | 32 | 64;
const KV_TOOLPARAMDESC kDepthToolInput = {-4, 0, 11, 1, 0, 0, 0};
const KV_TOOLPARAMDESC kDepthToolOutput = {-1, 0, 11, 1, 0, 8, 0};
const KV_TOOLPARAMDESC *const kDepthToolParams[] = {&kDepthToolInput, &kDepthToolOutput, nullptr};
constexpr uint16_t kDepthToolPrivateSize = 16;

} // namespace

DEPTH_TOOL_EXPORT int ToolEntryPoint(KV_SITE *site) {
    for (const int32_t base : {100, 110}) {
        const KV_TOOLREG reg = {0,
                                0,
                                base,
                                0,
                                base == 100 ? 300 : 320,
                                kDepthToolPrivateSize,
                                kDepthToolTypes,
                                kDepthToolFlags,
                                kDepthToolFlags,
                                kDepthToolFlags,
                                kDepthToolParams,
                                nullptr};
        if (const int answer = VXRegisterTool(site, &reg))
            return answer;
    }
    return 0;
}
