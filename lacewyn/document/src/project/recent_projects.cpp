/*
 * Keeps the paths of recently saved projects in the profile under keys numbered from 0, with the
 * newest additions at the end. Reading stops at the first empty key, so the writer has to leave no
 * gaps and must remove the keys after the last path. Renewing reads the list, drops paths that no
 * longer exist, adds the saved one and writes everything back.
 */
#include <lacewyn/document/project/recent_projects.h>

#include <lacewyn/appcontext.h>

#include <algorithm>

namespace lacewyn {
namespace recent_projects_detail {

const QString kSection = QStringLiteral("WIZARD");

QString RecentKey(int index) {
    return QStringLiteral("LAST%1").arg(index);
}

} // namespace recent_projects_detail

namespace rpd = recent_projects_detail;

QStringList ReadRecentProjects(const Profile &profile) {
    QStringList paths;
    for (int index = 0; index < kRecentProjectsKept; ++index) {
        const QString path = profile.GetProfileString(rpd::kSection, rpd::RecentKey(index));
        if (path.isEmpty())
            break;
        paths << path;
    }
    return paths;
}

void RenewRecentProjects(Profile &profile, const QString &savedPath,
                         const std::function<bool(const QString &path)> &exists) {
    QStringList kept;
    for (const QString &path : ReadRecentProjects(profile))
        if (exists(path))
            kept << path;
    // A path already in the list keeps its place: saving B with A, B, C stored leaves A, B, C.
    if (!kept.contains(savedPath, Qt::CaseSensitive)) {
        // The reader returns no more than the limit, so removing the first and oldest entry always
        // makes enough room.
        if (kept.size() == kRecentProjectsKept)
            kept.removeFirst();
        kept << savedPath;
    }
    WriteRecentProjects(profile, kept);
}

void WriteRecentProjects(Profile &profile, const QStringList &paths) {
    // Of a list longer than the limit only the first entries are written.
    const int count = std::min(static_cast<int>(paths.size()), kRecentProjectsKept);
    for (int index = 0; index < count; ++index)
        profile.WriteProfileString(rpd::kSection, rpd::RecentKey(index), paths[index]);
    // One past the reader's limit: a list written before the limit held may end there.
    for (int index = count; index <= kRecentProjectsKept; ++index)
        profile.Store().remove(rpd::kSection + u'/' + rpd::RecentKey(index));
}

} // namespace lacewyn
