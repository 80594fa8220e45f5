// A plug-in that registers "sharp_filt" itself, to be loaded before linflt.
#include <kvapi.h>
#include <platform/module/module_strings.h>

namespace {
constexpr platform::KvModuleString kStrings[] = {{100, "sharp_filt"}, {101, ":5\\&Processings"}};
const uint32_t kCaps[5] = {0, 0, 0, 0, 0};
} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);

extern "C" __attribute__((visibility("default"))) int ToolEntryPoint(KV_SITE *site) {
    const KV_TOOLREG reg = {0, 0, 100, 0, 200, 0, 16, nullptr, nullptr, kCaps, nullptr, nullptr};
    return VXRegisterTool(site, &reg);
}
