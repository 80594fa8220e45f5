/*
 * Reads and writes the thumbnail map as one archive: a count, then for each entry its key, an
 * object tag and the item's own data. Load and Store must keep the same order of fields, as
 * nothing in the stream names them. The file functions wrap these two and turn failures into an
 * empty map or false.
 */
#include "thumb_database.h"

#include <platform/archive/archive.h>
#include <platform/atomicfile/atomic_file.h>
#include <platform/folders/user_folders.h>

#include <QBuffer>
#include <QFile>

#include <sys/stat.h>

namespace imgxio {

namespace {

// Written by Store and expected by Load, so a new name here makes older databases unreadable.
constexpr const char *kItemClass = "CPaletteItem";
// Key length byte, object tag and the four numbers: the least one entry takes.
constexpr uint32_t kLeastEntryBytes = 1 + 2 + 16;

} // namespace

ThumbDatabase::Map ThumbDatabase::Load(QIODevice &device) {
    Map entries;
    try {
        lacewyn::Archive archive(device, lacewyn::Archive::Load);
        const uint32_t count = archive.ReadCount(kLeastEntryBytes);
        for (uint32_t i = 0; i < count; ++i) {
            std::string key = archive.ReadByteString();
            archive.ReadOwnedObjectTag(kItemClass);
            auto item = std::make_unique<CPaletteItem>();
            item->Serialize(archive);
            // If a key occurs twice, the later item replaces the earlier one.
            entries[std::move(key)] = std::move(item);
        }
    } catch (const std::exception &) {
        // Entries read before the failure are dropped too, so a caller gets the whole database or
        // none of it.
        return {};
    }
    return entries;
}

void ThumbDatabase::Store(QIODevice &device, const Map &entries) {
    lacewyn::Archive archive(device, lacewyn::Archive::Store);
    archive.WriteCount(static_cast<uint32_t>(entries.size()));
    for (const auto &[key, item] : entries) {
        archive.WriteByteString(key);
        archive.WriteObjectTag(kItemClass);
        item->Serialize(archive);
    }
}

std::string ThumbDatabase::DefaultPath() {
    const QString folder = platform::UserCacheFolder();
    return folder.isEmpty() ? std::string() : (folder + QStringLiteral("/VXBRWS.TMP")).toStdString();
}

ThumbDatabase::Map ThumbDatabase::LoadFile(const std::string &path) {
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        return {};
    return Load(file);
}

bool ThumbDatabase::SaveFile(const std::string &path, const Map &entries) {
    if (path.empty())
        return false;
    // The archive is built in memory first, so a failure in Store comes before the target's
    // replacement has been started.
    try {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Store(buffer, entries);
        platform::AtomicFile file(path);
        ::fchmod(file.Descriptor(), 0600);
        file.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        file.Commit();
        // An older file may have lent its wider mode: thumbnails show what the user looks at.
        return ::chmod(path.c_str(), 0600) == 0;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace imgxio
