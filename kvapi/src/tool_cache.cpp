/*
 * Converts the tool registry to and from the bytes of its cache. Reader and Writer mirror each
 * other: both sides handle the version, the program's time, libraries, groups and tools in the
 * same order, so a field changed on one side must change on the other, and kCacheVersion with it.
 * One failed read or check discards the whole result, never leaving a partial registry to the
 * caller.
 */
#include "tool_cache.h"

#include "tool_params.h"

#include <cstring>

namespace kvapi {
namespace {

// Sizes of records as they stand in the file, used to test counts before anything is allocated.
// They must follow the fields read below.
constexpr size_t kLibraryBytes = kPathChars + 8;
constexpr size_t kGroupBytes = 80 + 4 * 4;
// The least a used tool takes after its used field; its parameter and dialog records come on top.
constexpr size_t kUsedToolBytes = 80 + 20 + 50 + kPathChars + 32 + 4 + 2 + 4 + 4 + 4 + 2 + 2 + 3 * 28;

// Reads little-endian fields; every read checks the bytes left first.
class Reader {
public:
    // The reader keeps a view, so the bytes must outlive it.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Left() const { return bytes_.size() - position_; }

    // Builds the value from single bytes, lowest first, so the result does not depend on the
    // machine's byte order: 01 03 reads as 769. When too few bytes are left, neither the value nor
    // the position changes.
    template <typename T> bool Read(T &value) {
        if (Left() < sizeof(T))
            return false;
        std::make_unsigned_t<T> bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<std::make_unsigned_t<T>>(
                static_cast<std::make_unsigned_t<T>>(bytes_[position_ + i]) << (8 * i));
        position_ += sizeof(T);
        value = static_cast<T>(bits);
        return true;
    }

    template <size_t N> bool Read(FixedName<N> &name) {
        if (Left() < N)
            return false;
        std::memcpy(name.chars.data(), bytes_.data() + position_, N);
        // The file may fill the whole array without a zero, which would let later reads of the
        // name run past it.
        name.ForceTerminate();
        position_ += N;
        return true;
    }

    template <typename T, size_t N> bool Read(T (&values)[N]) {
        for (T &value : values)
            if (!Read(value))
                return false;
        return true;
    }

    // A count whose records (each at least recordBytes) must fit the bytes left.
    bool ReadCount(uint32_t &count, size_t recordBytes, size_t limit) {
        // Left is taken after the count itself has been read. Dividing, instead of multiplying the
        // count, cannot overflow: with 1000 bytes left and groups of 96 bytes, at most 10 are
        // accepted.
        return Read(count) && count <= limit && count <= Left() / recordBytes;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

class Writer {
public:
    template <typename T> void Write(T value) {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    template <size_t N> void Write(const FixedName<N> &name) {
        bytes_.insert(bytes_.end(), name.chars.begin(), name.chars.end());
    }
    template <typename T, size_t N> void Write(const T (&values)[N]) {
        for (T value : values)
            Write(value);
    }
    // Moves the buffer out, so this ends the writer's use.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// The order must match WriteParam.
bool ReadParam(Reader &in, KV_TOOLPARAMDESC &p) {
    return in.Read(p.id) && in.Read(p.value) && in.Read(p.type) && in.Read(p.count) && in.Read(p.flags) &&
           in.Read(p.offset) && in.Read(p.reserved);
}

void WriteParam(Writer &out, const KV_TOOLPARAMDESC &p) {
    out.Write(p.id);
    out.Write(p.value);
    out.Write(p.type);
    out.Write(p.count);
    out.Write(p.flags);
    out.Write(p.offset);
    out.Write(p.reserved);
}

// The order must match WriteDialog.
bool ReadDialog(Reader &in, KV_TOOLDLGDESC &d) {
    return in.Read(d.dialogId) && in.Read(d.value) && in.Read(d.kind) && in.Read(d.procNameId) &&
           in.Read(d.templateOrMask) && in.Read(d.reserved);
}

void WriteDialog(Writer &out, const KV_TOOLDLGDESC &d) {
    out.Write(d.dialogId);
    out.Write(d.value);
    out.Write(d.kind);
    out.Write(d.procNameId);
    out.Write(d.templateOrMask);
    out.Write(d.reserved);
}

// Reads the fixed fields first because the check of each parameter record needs privateSize.
bool ReadInfo(Reader &in, ToolSlot &tool) {
    KV_REGTOOLINFO &info = tool.info;
    if (!(in.Read(info.toolFlags) && in.Read(info.stringBase) && in.Read(info.iconString) &&
          in.Read(info.entryBase) && in.Read(info.privateSize) && in.Read(info.imageTypes) &&
          in.Read(info.fragmentFlags) && in.Read(info.methodFlags) && in.Read(info.capsFlags)))
        return false;
    uint32_t count = 0;
    // The count is bounded by the bytes left, so a damaged file cannot cause a huge resize.
    if (!in.ReadCount(count, sizeof(KV_TOOLPARAMDESC), UINT16_MAX))
        return false;
    tool.params.resize(count);
    for (KV_TOOLPARAMDESC &p : tool.params)
        if (!ReadParam(in, p) || !IsParamRecordSound(p, info.privateSize))
            return false;
    if (!in.ReadCount(count, sizeof(KV_TOOLDLGDESC), UINT16_MAX))
        return false;
    tool.dialogs.resize(count);
    for (KV_TOOLDLGDESC &d : tool.dialogs)
        if (!ReadDialog(in, d))
            return false;
    // The counts are taken from the vectors, as WriteInfo does, so they cannot disagree with the
    // records held.
    info.paramCount = static_cast<uint32_t>(tool.params.size());
    info.dialogCount = static_cast<uint32_t>(tool.dialogs.size());
    return true;
}

void WriteInfo(Writer &out, const ToolSlot &tool) {
    const KV_REGTOOLINFO &info = tool.info;
    out.Write(info.toolFlags);
    out.Write(info.stringBase);
    out.Write(info.iconString);
    out.Write(info.entryBase);
    out.Write(info.privateSize);
    out.Write(info.imageTypes);
    out.Write(info.fragmentFlags);
    out.Write(info.methodFlags);
    out.Write(info.capsFlags);
    out.Write(static_cast<uint32_t>(tool.params.size()));
    for (const KV_TOOLPARAMDESC &p : tool.params)
        WriteParam(out, p);
    out.Write(static_cast<uint32_t>(tool.dialogs.size()));
    for (const KV_TOOLDLGDESC &d : tool.dialogs)
        WriteDialog(out, d);
}

bool ReadTool(Reader &in, ToolSlot &tool) {
    if (!in.Read(tool.used))
        return false;
    // A free slot is stored as its used field alone. It is kept because a tool's number is its
    // position plus 1, and dropping it would renumber the tools behind it.
    if (!tool.used)
        return true;
    return in.Left() >= kUsedToolBytes && in.Read(tool.group) && in.Read(tool.idName) &&
           in.Read(tool.menuName) && in.Read(tool.libraryPath) && in.Read(tool.iconName) &&
           in.Read(tool.flags) && ReadInfo(in, tool);
}

} // namespace

std::optional<RegistryData> ParseToolCache(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    RegistryData data;
    uint32_t count = 0;
    // The version is tested before the rest is read, since another version may lay out its fields
    // differently.
    if (!in.Read(data.version) || data.version != kCacheVersion || !in.Read(data.programTime))
        return std::nullopt;
    // Libraries have no limit of their own; the bytes left are the bound.
    if (!in.ReadCount(count, kLibraryBytes, SIZE_MAX))
        return std::nullopt;
    data.libraries.resize(count);
    for (LibraryRecord &library : data.libraries)
        if (!in.Read(library.path) || !in.Read(library.fileTime))
            return std::nullopt;
    if (!in.ReadCount(count, kGroupBytes, kMaxGroups))
        return std::nullopt;
    data.groups.resize(count);
    for (GroupRecord &g : data.groups)
        if (!(in.Read(g.name) && in.Read(g.tools) && in.Read(g.direct) && in.Read(g.rows) &&
              in.Read(g.fromLibrary)))
            return std::nullopt;
    // A free slot takes just 4 bytes, so that is the smallest record to count with.
    if (!in.ReadCount(count, sizeof(uint32_t), kMaxToolSlots))
        return std::nullopt;
    data.tools.resize(count);
    for (ToolSlot &tool : data.tools)
        if (!ReadTool(in, tool))
            return std::nullopt;
    // Bytes left over mean the counts and the content disagree, so the cache is refused.
    if (in.Left() != 0)
        return std::nullopt;
    return data;
}

// A tool's module, entry addresses and lock count are not written: they hold for the running
// process alone, and Lock obtains them anew.
std::vector<uint8_t> SerializeToolCache(const RegistryData &data) {
    Writer out;
    out.Write(data.version);
    out.Write(data.programTime);
    out.Write(static_cast<uint32_t>(data.libraries.size()));
    for (const LibraryRecord &library : data.libraries) {
        out.Write(library.path);
        out.Write(library.fileTime);
    }
    out.Write(static_cast<uint32_t>(data.groups.size()));
    for (const GroupRecord &g : data.groups) {
        out.Write(g.name);
        out.Write(g.tools);
        out.Write(g.direct);
        out.Write(g.rows);
        out.Write(g.fromLibrary);
    }
    out.Write(static_cast<uint32_t>(data.tools.size()));
    for (const ToolSlot &tool : data.tools) {
        // Nothing follows for a free slot, just as ReadTool stops there.
        out.Write(tool.used);
        if (!tool.used)
            continue;
        out.Write(tool.group);
        out.Write(tool.idName);
        out.Write(tool.menuName);
        out.Write(tool.libraryPath);
        out.Write(tool.iconName);
        out.Write(tool.flags);
        WriteInfo(out, tool);
    }
    return out.Take();
}

} // namespace kvapi
