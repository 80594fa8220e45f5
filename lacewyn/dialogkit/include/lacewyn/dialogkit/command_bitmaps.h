#pragma once
// The program-wide map from a command id to the skin bitmap of its bar button. The main frame
// registers the kit's table when it is created; the skinned bars read it.
#include <optional>
#include <span>

namespace lacewyn {

struct CommandBitmap {
    unsigned command;
    unsigned bitmap;
};

// Replaces an existing entry.
void RegisterCommandBitmap(unsigned command, unsigned bitmap);
std::optional<unsigned> LookupCommandBitmap(unsigned command);
void ClearCommandBitmaps();

// The kit's 46 pairs, in the order the main frame registers them.
std::span<const CommandBitmap> KitCommandBitmaps();
void RegisterKitCommandBitmaps();

} // namespace lacewyn
