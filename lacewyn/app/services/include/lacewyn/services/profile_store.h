#pragma once
// The one place that names the settings profile: "<config>/Korvane Imaging/<title>.ini".
#include <QSettings>
#include <QString>

#include <memory>

namespace lacewyn {

// title is the program's own application title (string 57344), never a language library's.
std::unique_ptr<QSettings> OpenProfileSettings(const QString &title);

} // namespace lacewyn
