#pragma once
// The picture folder of a camera card: a removable volume with a "DCIM" folder holding numbered
// folders of the DCF rule (three digits, the first not 0, then five more characters).
#include <platform/folders/removable_volumes.h>

#include <QString>

#include <functional>
#include <vector>

namespace lacewyn {

using CameraVolumeList = std::function<std::vector<platform::VolumeFacts>()>;

// The volumes examined; the mounted volumes when empty (tests give their own).
void SetCameraVolumeList(CameraVolumeList list);

// The last matching folder of the last card in name order; empty when there is none.
QString FindDcimFolder();
// The same; when there is none it shows message 192 first.
QString FindCameraCardFolder();

} // namespace lacewyn
