/*
 * Keeps named pointer values for each QObject in one process-wide map keyed by the object's
 * address. The first value set on an object also ties its entry to the destroyed signal, so a
 * later object at the same address starts empty. The pointers stored as values are not owned or
 * freed here.
 */
#include <platform/win32/dialogs/window_props.h>

#include <map>
#include <string>
#include <unordered_map>

namespace platform::win32 {
namespace {

std::unordered_map<const QObject *, std::map<std::string, void *>> &PropertyMap() {
    static std::unordered_map<const QObject *, std::map<std::string, void *>> map;
    return map;
}

} // namespace

bool SetProp(QObject *window, const char *name, void *value) {
    if (!window)
        return false;
    auto &map = PropertyMap();
    if (!map.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { PropertyMap().erase(window); });
    map[window][name] = value;
    return true;
}

void *GetProp(const QObject *window, const char *name) {
    const auto &map = PropertyMap();
    const auto found = map.find(window);
    if (found == map.end())
        return nullptr;
    const auto value = found->second.find(name);
    return value == found->second.end() ? nullptr : value->second;
}

void *RemoveProp(QObject *window, const char *name) {
    auto &map = PropertyMap();
    const auto found = map.find(window);
    if (found == map.end())
        return nullptr;
    const auto value = found->second.find(name);
    if (value == found->second.end())
        return nullptr;
    void *old = value->second;
    // The window's own entry stays even when its last name goes, so a later SetProp finds it and
    // does not connect a second destroyed handler.
    found->second.erase(value);
    return old;
}

} // namespace platform::win32
