#pragma once
// The shipped brand files the user deleted, remembered in the profile ("BRANDS"/"DELETED", file
// names separated by "/", which no file name holds) so the start-up copy does not bring them back.
#include <QStringList>

namespace lacewyn {

QStringList DeletedBrandNames();
void RememberDeletedBrand(const QString &fileName);
// A brand file made again under a deleted name is no longer skipped.
void ForgetDeletedBrand(const QString &fileName);

} // namespace lacewyn
