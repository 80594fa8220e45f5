/*
 * Wraps the host's parameter calls so that each read checks the parameter's dimension first and
 * then fetches, giving a fallback, zero or an empty result when either step fails. Reads by value
 * fill a local through its address; reads by reference receive a pointer instead. Writes make the
 * same dimension check and answer kKvErrNotFound without calling the host when it is not positive.
 * Apart from UInt, the accessors work on element 0.
 */
#include "tool_params_access.h"

#include <cstring>

using KvWA2000::WA;

namespace kvapi::exec {

int32_t ToolParamsAccess::Int(int id, int32_t fallback) const {
    int32_t value = fallback;
    if (!Has(id) || VXGetParameter(site_, tool_, id, 0, &value) != 0)
        return fallback;
    return value;
}

uint32_t ToolParamsAccess::UInt(int id, int index) const {
    uint32_t value = 0;
    // The count covers both an absent parameter and the upper bound: with a count of 3, index 2 is
    // read and index 3 gives 0.
    if (Count(id) <= index || VXGetParameter(site_, tool_, id, index, &value) != 0)
        return 0;
    return value;
}

POINT ToolParamsAccess::Point(int id) const {
    POINT value{};
    if (!Has(id) || VXGetParameter(site_, tool_, id, 0, &value) != 0)
        return {};
    return value;
}

WaPtr ToolParamsAccess::WorkArea(int id) const {
    WA *wa = nullptr;
    if (!Has(id) || VXGetParameterByRef(site_, tool_, id, 0, &wa) != 0)
        return nullptr;
    return Adopt(wa);
}

FragmentPtr ToolParamsAccess::Fragment(int id, bool copy) const {
    FRAGMENT fragment = nullptr;
    if (!Has(id))
        return nullptr;
    const int code = copy ? VXGetParameter(site_, tool_, id, 0, &fragment)
                          : VXGetParameterByRef(site_, tool_, id, 0, &fragment);
    // A share and a copy are both wrapped in FragmentPtr, so either one ends in DeleteFragment.
    return code == 0 ? FragmentPtr(fragment) : nullptr;
}

HostDocument ToolParamsAccess::Document(int id) const {
    void *object = nullptr;
    // A successful call can still leave a null object, which also reads as an empty document.
    if (!Has(id) || VXGetParameterByRef(site_, tool_, id, 0, &object) != 0 || !object)
        return {};
    return HostDocument(site_, object);
}

int ToolParamsAccess::SetInt(int id, int32_t value) const {
    return Has(id) ? VXSetParameter(site_, tool_, id, 0, &value) : kKvErrNotFound;
}

int ToolParamsAccess::SetPoint(int id, POINT value) const {
    return Has(id) ? VXSetParameter(site_, tool_, id, 0, &value) : kKvErrNotFound;
}

int ToolParamsAccess::SetRect(int id, const RECT &value) const {
    return Has(id) ? VXSetParameter(site_, tool_, id, 0, &value) : kKvErrNotFound;
}

int ToolParamsAccess::SetWorkArea(int id, WA *wa) const {
    return Has(id) ? VXSetParameterByRef(site_, tool_, id, 0, &wa) : kKvErrNotFound;
}

} // namespace kvapi::exec
