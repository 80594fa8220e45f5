#pragma once
// Picture filters that run as host tools on the application's tool site: each answers a new
// work area holding one reference for the caller, or null (no site, no such tool, a failed run).
#include <lacewyn/picture/wa_create.h>

struct KV_SITE;

namespace lacewyn {

// The registered names of the tools HandDrawWA, SharpenWA and SmoothWA run.
inline constexpr char kHandDrawingTool[] = "hand_drawing";
inline constexpr char kSharpenTool[] = "sharp_filt";
inline constexpr char kSmoothTool[] = "kv_focus";

// Whether the site has a tool registered by that ID name; false without a site.
bool ToolRegistered(KV_SITE *site, const char *idName);

OwnedWorkArea HandDrawWA(const KvWA2000::WA *picture);
OwnedWorkArea SharpenWA(const KvWA2000::WA *picture);
OwnedWorkArea SmoothWA(const KvWA2000::WA *picture);

// The same on a given site.
OwnedWorkArea HandDrawWA(KV_SITE *site, const KvWA2000::WA *picture);
OwnedWorkArea SharpenWA(KV_SITE *site, const KvWA2000::WA *picture);
OwnedWorkArea SmoothWA(KV_SITE *site, const KvWA2000::WA *picture);

} // namespace lacewyn
