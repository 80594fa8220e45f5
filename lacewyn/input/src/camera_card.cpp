/*
 * Finds the picture folder on a camera's card. FindDcimFolder walks the removable volumes in order
 * of their root paths, looks for a DCIM folder on each and picks a numbered subfolder by name;
 * FindCameraCardFolder wraps it and shows a message box when nothing was found. A function given
 * to SetCameraVolumeList replaces the platform's list of mounted volumes.
 */
#include <lacewyn/input/camera_card.h>

#include <lacewyn/appcontext.h>

#include <QDir>

#include <algorithm>

namespace lacewyn {
namespace {

CameraVolumeList &VolumeList() {
    static CameraVolumeList list;
    return list;
}

// The name needs eight characters without a dot, starting with a number from 100 to 999:
// "100ABCDE" passes, "099ABCDE" does not. The tests against 128 keep out digits of other scripts,
// which isDigit accepts.
bool IsDcfFolderName(const QString &name) {
    return name.size() == 8 && !name.contains(QLatin1Char('.')) && name[0] >= QLatin1Char('1') &&
           name[0] <= QLatin1Char('9') && name[1].isDigit() && name[1].unicode() < 128 && name[2].isDigit() &&
           name[2].unicode() < 128;
}

// The card's "DCIM" folder in any letter case, or empty.
QString DcimOf(const QString &root) {
    const QDir dir(root);
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.compare(QStringLiteral("DCIM"), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

void SetCameraVolumeList(CameraVolumeList list) {
    VolumeList() = std::move(list);
}

QString FindDcimFolder() {
    std::vector<platform::VolumeFacts> volumes = VolumeList() ? VolumeList()() : platform::MountedVolumes();
    std::ranges::sort(volumes, {}, &platform::VolumeFacts::root);
    // Later matches overwrite earlier ones, so with 100ABCDE and 101ABCDE on one card the answer
    // is 101ABCDE, and a later volume wins over an earlier one.
    QString found;
    for (const platform::VolumeFacts &volume : volumes) {
        if (!platform::IsRemovableVolume(volume))
            continue;
        const QString dcim = DcimOf(volume.root);
        if (dcim.isEmpty())
            continue;
        const QDir folder(dcim);
        for (const QString &entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (IsDcfFolderName(entry))
                found = folder.filePath(entry);
    }
    return found;
}

QString FindCameraCardFolder() {
    QString folder = FindDcimFolder();
    if (folder.isEmpty())
        App().StandardMessageBox(App().LoadString(192), MB_OK);
    return folder;
}

} // namespace lacewyn
