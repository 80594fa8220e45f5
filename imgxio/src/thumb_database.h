#pragma once
// The thumbnail database "VXBRWS.TMP": full path (UTF-8) to CPaletteItem, in the framework's
// archive form. It lives in the per-user cache folder and is shared by every program using imgxio.
#include "palette_item.h"

#include <map>
#include <memory>
#include <string>

class QIODevice;

namespace imgxio {

class ThumbDatabase {
public:
    using Map = std::map<std::string, std::unique_ptr<CPaletteItem>>;

    // The entries of the device; a damaged or cut database gives an empty map.
    static Map Load(QIODevice &device);
    // Throws lacewyn::ArchiveException when the device takes no more.
    static void Store(QIODevice &device, const Map &entries);

    // "<cache folder>/VXBRWS.TMP"; empty without a cache folder.
    static std::string DefaultPath();
    static Map LoadFile(const std::string &path);
    // Replaces the file only once the new one is whole, readable by its user only. False when it
    // cannot be written; the old file then stays.
    static bool SaveFile(const std::string &path, const Map &entries);
};

} // namespace imgxio
