#pragma once
// The thumbnails of every library folder ever shown, kept between runs in one archive file so a
// folder opens without reading its projects again. The file is outside data: reading checks
// every record and stops at the first bad one, keeping the items before it.
#include <lacewyn/input/library/file_times.h>
#include <lacewyn/input/library/palette_item.h>

#include <QString>

#include <map>
#include <memory>
#include <optional>

class QIODevice;

namespace lacewyn {

struct CacheReadResult {
    int items = 0;
    // Whether every record announced was read and nothing followed them.
    bool complete = false;
};

class ThumbnailCache {
public:
    using Items = std::map<QString, std::unique_ptr<CPaletteItem>>;

    // Adds the associations of the archive in device to the map. Never throws: a damaged record
    // ends the reading, and the map then counts as changed, so saving drops the damage.
    CacheReadResult Read(QIODevice &device);
    // The same over bytes in memory, which the items' pictures share rather than copy; bytes
    // must own its data (not QByteArray::fromRawData) unless it outlives the map.
    CacheReadResult Read(const QByteArray &bytes);
    // The whole map as an archive; throws ArchiveException when device refuses the bytes.
    void Write(QIODevice &device) const;

    // Reads the cache file at path (nothing when it is missing), then drops the entries whose
    // project is gone or was written after the file.
    void Load(const QString &path);
    // Replaces the file at path atomically; a failure keeps the old file and only warns, since
    // the cache is an optimisation. Nothing without a path.
    void Save(const QString &path) const;
    // Whether an entry was added, replaced or dropped (or a damaged record skipped) since the map
    // was made: only then does the file need writing again.
    bool Changed() const { return changed_; }

    // Drops the entries whose file no longer exists, and those changed after changedAfter when
    // it is given.
    void Prune(std::optional<FileTime> changedAfter = std::nullopt);

    CPaletteItem *Find(const QString &path) const;
    // Takes item under its path, replacing an entry of that path.
    CPaletteItem &Insert(std::unique_ptr<CPaletteItem> item);

    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return items_.size(); }
    const Items &AllItems() const { return items_; }

private:
    CacheReadResult ReadItems(QIODevice &device, const QByteArray *source);

    Items items_;
    bool changed_ = false;
};

// "<per-user cache folder>/Lacewyn40.TMP", or empty when there is no cache folder.
QString LibraryCachePath();

} // namespace lacewyn
