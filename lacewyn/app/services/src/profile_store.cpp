/*
 * Opens the per-user INI settings filed under kRegistryKey with the given title as application
 * name; the caller owns the result.
 */
#include <lacewyn/services/profile_store.h>

#include <lacewyn/appcontext.h>

namespace lacewyn {

std::unique_ptr<QSettings> OpenProfileSettings(const QString &title) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QString::fromLatin1(kRegistryKey), title);
}

} // namespace lacewyn
