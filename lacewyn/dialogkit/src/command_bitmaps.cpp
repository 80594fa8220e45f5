#include <lacewyn/dialogkit/command_bitmaps.h>

#include <unordered_map>

namespace lacewyn {
namespace {

std::unordered_map<unsigned, unsigned> &Map() {
    static std::unordered_map<unsigned, unsigned> map;
    return map;
}

constexpr CommandBitmap kKitTable[] = {
    {32788, 281}, {32792, 252}, {32833, 257}, {32819, 260}, {32789, 284}, {57600, 395}, {57601, 301},
    {32771, 170}, {32784, 303}, {32793, 174}, {32859, 235}, {32860, 178}, {32820, 181}, {32821, 184},
    {32823, 186}, {32837, 192}, {32825, 189}, {32827, 298}, {32828, 195}, {32829, 197}, {32830, 398},
    {33135, 397}, {32831, 396}, {32832, 400}, {32850, 402}, {32851, 189}, {32773, 298}, {32800, 232},
    {32816, 244}, {32817, 229}, {32818, 241}, {32844, 238}, {57603, 403}, {33105, 217}, {57606, 220},
    {57609, 415}, {57665, 338}, {57643, 123}, {57644, 128}, {32798, 150}, {32799, 320}, {32864, 336},
    {32867, 331}, {32866, 332}, {32865, 333}, {32849, 286},
};
static_assert(std::size(kKitTable) == 46);

} // namespace

void RegisterCommandBitmap(unsigned command, unsigned bitmap) {
    Map()[command] = bitmap;
}

std::optional<unsigned> LookupCommandBitmap(unsigned command) {
    const auto found = Map().find(command);
    return found == Map().end() ? std::nullopt : std::optional<unsigned>(found->second);
}

void ClearCommandBitmaps() {
    Map().clear();
}

std::span<const CommandBitmap> KitCommandBitmaps() {
    return kKitTable;
}

void RegisterKitCommandBitmaps() {
    for (const CommandBitmap &pair : kKitTable)
        RegisterCommandBitmap(pair.command, pair.bitmap);
}

} // namespace lacewyn
