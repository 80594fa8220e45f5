#pragma once
// Typed reads and writes of a tool's parameters for the run; a parameter the tool does not
// declare reads as its fallback and records no error.
#include "host_calls.h"

#include <kvfrg/kvfrg.h>

#include <memory>

namespace kvapi::exec {

using WaPtr = KvWA2000::Ptr<KvWA2000::WA>;

// Owns a fragment handle.
struct FragmentDeleter {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using FragmentPtr = std::unique_ptr<FrgRecord, FragmentDeleter>;

class ToolParamsAccess {
public:
    ToolParamsAccess(KV_SITE *site, KV_TOOL *tool) : site_(site), tool_(tool) {}

    bool Has(int id) const { return VXGetParamDimension(site_, tool_, id) > 0; }
    int Count(int id) const { return VXGetParamDimension(site_, tool_, id); }
    int32_t Int(int id, int32_t fallback = 0) const;
    uint32_t UInt(int id, int index = 0) const;
    POINT Point(int id) const;
    WaPtr WorkArea(int id) const;
    // A share of the fragment, or a copy.
    FragmentPtr Fragment(int id, bool copy) const;
    HostDocument Document(int id) const;

    // Each answers the parameter code (0 when it was set).
    int SetInt(int id, int32_t value) const;
    int SetPoint(int id, POINT value) const;
    int SetRect(int id, const RECT &value) const;
    int SetWorkArea(int id, KvWA2000::WA *wa) const;

    KV_SITE *Site() const { return site_; }
    KV_TOOL *Tool() const { return tool_; }

private:
    KV_SITE *site_;
    KV_TOOL *tool_;
};

} // namespace kvapi::exec
