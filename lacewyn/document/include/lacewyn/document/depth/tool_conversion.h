#pragma once
// Pixel-type conversions run by converter tools that a tool plug-in may register with the host
// API. Without such a tool, or when it produces nothing, the input comes back. The output slot
// always receives a work area holding its own reference (or null for a null input), so the
// caller releases input and output alike.
#include <kvwa/work_area.h>

struct KV_SITE;

namespace lacewyn {

inline constexpr char kConvertToolTo1[] = "Convert_To_1";
inline constexpr char kConvertToolTo24[] = "Convert_To_24";
inline constexpr char kConvertToolTo4p[] = "Convert_To_4p";
inline constexpr char kConvertToolTo8g[] = "Convert_To_8g";
inline constexpr char kConvertToolTo8p[] = "Convert_To_8p";
// The first string argument of the error text when no tool of the name is registered.
inline constexpr char kConvertToolMissing[] = "Convert DLL";

// Runs the tool of that ID name on site; a null site runs nothing.
void ConvertWithTool(KV_SITE *site, KvWA2000::WA *input, KvWA2000::WA **output, const char *toolName);

// On the application's tool site.
void ConvertTo1(KvWA2000::WA *input, KvWA2000::WA **output);
void ConvertTo24(KvWA2000::WA *input, KvWA2000::WA **output);
void ConvertTo4p(KvWA2000::WA *input, KvWA2000::WA **output);
void ConvertTo8g(KvWA2000::WA *input, KvWA2000::WA **output);
void ConvertTo8p(KvWA2000::WA *input, KvWA2000::WA **output);

} // namespace lacewyn
