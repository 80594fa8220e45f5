#pragma once
// Which mounted volumes are removable media: memory cards, sticks and discs.
#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

struct VolumeFacts {
    QString root;
    QByteArray device;
    QByteArray fileSystem;
};

// Whether the kernel marks the block device behind a mount (or its parent disk) removable.
bool IsRemovableDevice(const QByteArray &device);
// Whether the file system is one of discs (iso9660, udf).
bool IsOpticalFileSystem(const QByteArray &type);
// Removable device, disc file system, or a root where the desktop mounts removable media.
bool IsRemovableVolume(const VolumeFacts &volume);
// The mounted volumes that are ready, in mount order.
std::vector<VolumeFacts> MountedVolumes();

} // namespace platform
