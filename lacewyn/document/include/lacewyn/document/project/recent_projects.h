#pragma once
// The recent projects the start wizard offers: "WIZARD"/"LAST0", "LAST1", ... of the profile,
// in order, ending at the first empty value.
#include <QString>
#include <QStringList>

#include <functional>

namespace lacewyn {

class Profile;

inline constexpr int kRecentProjectsKept = 32;

// The listed paths, at most kRecentProjectsKept.
QStringList ReadRecentProjects(const Profile &profile);

// After a save of savedPath: listed files that still exist keep their places, the saved path is
// appended when it is not listed (paths compare exactly: names are case-sensitive), and with the
// list full the oldest entry makes room. Keys past the new list's end are removed, so no dropped
// entry comes back.
void RenewRecentProjects(Profile &profile, const QString &savedPath,
                         const std::function<bool(const QString &path)> &exists);

// Writes the list from "LAST0" on (at most kRecentProjectsKept) and removes the keys after it.
void WriteRecentProjects(Profile &profile, const QStringList &paths);

} // namespace lacewyn
