#include <lacewyn/input/library/thumbnail_cache.h>

#include <lacewyn/input/library/file_times.h>

#include <platform/archive/archive.h>

#include <platform/atomicfile/atomic_file.h>
#include <platform/folders/user_folders.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtDebug>

namespace lacewyn {

namespace {

// The least one association takes: a one-byte key, a class reference, an empty path, the
// picture flag and an empty stitch count.
constexpr uint32_t kMinAssociationBytes = 1 + 2 + 1 + 4 + 2;

// A map value: a new item of either kind. The class tag names one of two classes, and the
// archive checks a tag against the class asked for, so the second kind is tried from the same
// place when the first is refused.
std::unique_ptr<CPaletteItem> ReadCachedItem(Archive &archive, const QByteArray *source) {
    QIODevice &device = archive.Device();
    const qint64 start = device.pos();
    for (const char *className : {CPaletteItem::kClassName, CPaletteItemBS::kClassName}) {
        try {
            if (archive.ReadObjectTag(className) != Archive::ObjectTag::NewObject)
                Archive::Fail(ArchiveException::BadFormat, "thumbnail that is not a new object");
            auto item = MakePaletteItem(className);
            item->Serialize(archive, source);
            return item;
        } catch (const ArchiveException &error) {
            if (error.cause() != ArchiveException::BadClass || !device.seek(start))
                throw;
        }
    }
    Archive::Fail(ArchiveException::BadClass, "thumbnail of a foreign class");
}

} // namespace

CacheReadResult ThumbnailCache::Read(QIODevice &device) {
    return ReadItems(device, nullptr);
}

CacheReadResult ThumbnailCache::Read(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadItems(buffer, &buffer.data());
}

CacheReadResult ThumbnailCache::ReadItems(QIODevice &device, const QByteArray *source) {
    CacheReadResult read;
    try {
        Archive archive(device, Archive::Load);
        const uint32_t count = archive.ReadCount(kMinAssociationBytes);
        for (uint32_t i = 0; i < count; ++i) {
            const QString key = archive.ReadString();
            std::unique_ptr<CPaletteItem> item = ReadCachedItem(archive, source);
            // OK would answer a path other than the one shown.
            if (item->path != key)
                Archive::Fail(ArchiveException::BadFormat, "thumbnail stored under another path");
            items_[key] = std::move(item);
            ++read.items;
        }
        read.complete = archive.BytesLeft() == 0;
    } catch (const std::exception &) {
        // The items before the damaged record are kept.
    }
    if (!read.complete)
        changed_ = true;
    return read;
}

void ThumbnailCache::Write(QIODevice &device) const {
    Archive archive(device, Archive::Store);
    archive.WriteCount(static_cast<uint32_t>(items_.size()));
    for (const auto &[key, item] : items_) {
        archive.WriteString(key);
        archive.WriteObjectTag(item->ClassName());
        item->Serialize(archive);
    }
}

void ThumbnailCache::Load(const QString &path) {
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // One read of the whole file, which the pictures then share: the archive asks its device for
    // the bytes left before every value, which a file answers with a system call each time.
    Read(file.readAll());
    Prune(OpenFileTime(file.handle()));
}

void ThumbnailCache::Save(const QString &path) const {
    if (path.isEmpty())
        return;
    try {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Write(buffer);
        platform::AtomicFile file(QFile::encodeName(path).toStdString(), "~lw");
        file.Write(
            std::string_view(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size())));
        file.Commit();
    } catch (const std::exception &error) {
        qWarning("library thumbnail cache %s not written: %s", qPrintable(path), error.what());
    }
}

void ThumbnailCache::Prune(std::optional<FileTime> changedAfter) {
    // The map's order keeps a folder's pieces together, so each folder is opened once.
    FolderFileTimes times;
    const auto dropped = std::erase_if(items_, [&](const auto &entry) {
        const std::optional<FileTime> written = times.Modified(entry.first);
        return !written || (changedAfter && *written > *changedAfter);
    });
    if (dropped > 0)
        changed_ = true;
}

CPaletteItem *ThumbnailCache::Find(const QString &path) const {
    const auto found = items_.find(path);
    return found == items_.end() ? nullptr : found->second.get();
}

CPaletteItem &ThumbnailCache::Insert(std::unique_ptr<CPaletteItem> item) {
    std::unique_ptr<CPaletteItem> &slot = items_[item->path];
    slot = std::move(item);
    changed_ = true;
    return *slot;
}

QString LibraryCachePath() {
    const QString folder = platform::UserCacheFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Lacewyn40.TMP"));
}

} // namespace lacewyn
