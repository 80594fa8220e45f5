/*
 * Converts a work area by running a named imaging tool on it, with one thin function per target
 * form. ConvertWithTool hands back the tool's result or, when there is none, the input itself with
 * an added reference. Either way a work area in *output carries a reference that the caller has to
 * release.
 */
#include <lacewyn/document/depth/tool_conversion.h>

#include <lacewyn/appcontext.h>

#include <kvapi.h>
#include <kvapi_exec.h>

namespace lacewyn {

namespace {

// The reserved parameters of every tool: its input and its output work area.
constexpr int kToolInputWorkArea = -4;
constexpr int kToolOutputWorkArea = -1;

// The input, with a reference of the output's own.
void HandBackToolInput(KvWA2000::WA *input, KvWA2000::WA **output) {
    if (input)
        input->AddRef();
    *output = input;
}

} // namespace

void ConvertWithTool(KV_SITE *site, KvWA2000::WA *input, KvWA2000::WA **output, const char *toolName) {
    if (!output)
        return;
    if (!site) {
        HandBackToolInput(input, output);
        return;
    }
    // Checking the registration first lets a missing tool be reported on the site; a failed
    // creation below falls back without setting an error here.
    if (VXGetRegToolIDNumber(site, toolName) == 0) {
        VXSetErrorString(site, 0, kConvertToolMissing);
        HandBackToolInput(input, output);
        return;
    }
    KV_TOOL *tool = VXCreateTool(site, toolName);
    if (!tool) {
        HandBackToolInput(input, output);
        return;
    }
    if (!input) {
        *output = nullptr;
    } else {
        VXSetParameter(site, tool, kToolInputWorkArea, 0, &input);
        VXToolExecute(site, tool, 0, 2, nullptr, nullptr);
        // Success is judged by whether the output parameter holds a work area, which has to be
        // read before the tool is deleted.
        KvWA2000::WA *result = nullptr;
        VXGetParameter(site, tool, kToolOutputWorkArea, 0, &result);
        if (result)
            *output = result; // the parameter shares: the reference is the output's
        else
            HandBackToolInput(input, output);
    }
    VXDeleteTool(site, tool);
}

// Without a tool site, this and the wrappers below give the input back unconverted.
void ConvertTo1(KvWA2000::WA *input, KvWA2000::WA **output) {
    ConvertWithTool(App().ToolSite(), input, output, kConvertToolTo1);
}
void ConvertTo24(KvWA2000::WA *input, KvWA2000::WA **output) {
    ConvertWithTool(App().ToolSite(), input, output, kConvertToolTo24);
}
void ConvertTo4p(KvWA2000::WA *input, KvWA2000::WA **output) {
    ConvertWithTool(App().ToolSite(), input, output, kConvertToolTo4p);
}
void ConvertTo8g(KvWA2000::WA *input, KvWA2000::WA **output) {
    ConvertWithTool(App().ToolSite(), input, output, kConvertToolTo8g);
}
void ConvertTo8p(KvWA2000::WA *input, KvWA2000::WA **output) {
    ConvertWithTool(App().ToolSite(), input, output, kConvertToolTo8p);
}

} // namespace lacewyn
