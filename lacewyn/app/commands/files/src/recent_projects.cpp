/*
 * Keeps the list of recent projects in numbered profile entries, oldest first. Reading stops at
 * the first empty entry, so the writer numbers the kept paths from 0 without gaps.
 */
#include <lacewyn/commands/files/recent_projects.h>

#include <lacewyn/appcontext.h>

namespace lacewyn {
namespace {

const QString kSection = QStringLiteral("WIZARD");

QString RecentKey(int index) {
    return QStringLiteral("LAST%1").arg(index);
}

} // namespace

QStringList ReadRecentProjects(const Profile &profile) {
    QStringList paths;
    for (int index = 0; index < kRecentProjectsKept; ++index) {
        const QString path = profile.GetProfileString(kSection, RecentKey(index));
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
    // A path already listed keeps its place. A new one goes to the end, and in a full list the
    // oldest gives way.
    if (!kept.contains(savedPath, Qt::CaseSensitive)) {
        if (kept.size() == kRecentProjectsKept)
            kept.removeFirst();
        kept << savedPath;
    }
    for (int index = 0; index < kept.size(); ++index)
        profile.WriteProfileString(kSection, RecentKey(index), kept[index]);
    // One past the reader's limit: a list written before the limit held may end there.
    for (int index = static_cast<int>(kept.size()); index <= kRecentProjectsKept; ++index)
        profile.Store().remove(kSection + u'/' + RecentKey(index));
}

} // namespace lacewyn
