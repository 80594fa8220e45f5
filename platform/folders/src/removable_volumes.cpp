/*
 * Gathers the ready mounted volumes and decides whether one is removable, asking sysfs about its
 * device first and turning to the file system's name and the root's place only when that says no.
 */
#include <platform/folders/removable_volumes.h>

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

bool IsRemovableDevice(const QByteArray &device) {
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).fileName();
    if (name.isEmpty())
        return false;
    // Resolving the link leads to the device's real directory, where a partition such as sdb1 lies
    // inside its disk sdb; a mount without a block device, such as tmpfs, gives an empty path.
    const QString entry = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (entry.isEmpty())
        return false;
    // A partition has no flag of its own: its disk has.
    for (const QString &candidate :
         {entry + QStringLiteral("/removable"), entry + QStringLiteral("/../removable")}) {
        // The first flag that opens decides, so a whole disk is not judged by its parent.
        QFile flag(candidate);
        if (flag.open(QIODevice::ReadOnly))
            return flag.read(1) == "1";
    }
    return false;
}

bool IsOpticalFileSystem(const QByteArray &type) {
    const QByteArray lower = type.toLower();
    return lower == "iso9660" || lower == "udf";
}

bool IsRemovableVolume(const VolumeFacts &volume) {
    return IsRemovableDevice(volume.device) || IsOpticalFileSystem(volume.fileSystem) ||
           volume.root.startsWith(QStringLiteral("/media/")) ||
           volume.root.startsWith(QStringLiteral("/run/media/"));
}

std::vector<VolumeFacts> MountedVolumes() {
    std::vector<VolumeFacts> volumes;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            volumes.push_back({volume.rootPath(), volume.device(), volume.fileSystemType()});
    return volumes;
}

} // namespace platform
