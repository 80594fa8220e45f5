#pragma once
// The per-user folders every layer writes into, created on first use. An empty answer means
// there is no such folder (no home, or it cannot be created or written): a cache then runs
// without one.
#include <QString>

namespace platform {

enum class UserFolderKind {
    Data,  // kept until the user removes it
    Cache, // may be deleted at any time
};

// The folder "<user's generic data or cache folder>/<name>", without a trailing "/". name is
// one folder name ("lacewyn" unless a caller keeps its own), never a path.
QString UserFolder(UserFolderKind kind, const QString &name = QStringLiteral("lacewyn"));

inline QString UserDataFolder() {
    return UserFolder(UserFolderKind::Data);
}
inline QString UserCacheFolder() {
    return UserFolder(UserFolderKind::Cache);
}

// "<user data folder>/plugins": the one place beside the program's folder that plug-ins named in
// the user's files may load from. Not created here; empty without a data folder.
QString UserPluginFolder();

} // namespace platform
