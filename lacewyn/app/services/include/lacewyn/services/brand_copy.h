#pragma once
// The start-up copy of thread-brand files ("*.dat", any case) into the DATA folder.
#include <platform/atomicfile/file_ops.h>

#include <QString>
#include <QStringList>

namespace lacewyn {

// Copies every "*.dat" of the source folders (earlier folders win a name) into brandFolder,
// skipping every name brandFolder already holds in any case. Each copy is written under a
// temporary name and committed without replacing, so a failed copy leaves neither a partial
// brand file nor a temporary, and a brand file is never overwritten. Answers the names copied.
QStringList CopyBrandFiles(const QStringList &sourceFolders, const QString &brandFolder,
                           platform::FileOps &ops = platform::FileOps::System());
// The same, leaving out the names (any case) that the user deleted in the brand manager.
QStringList CopyBrandFiles(const QStringList &sourceFolders, const QString &brandFolder,
                           const QStringList &deletedNames,
                           platform::FileOps &ops = platform::FileOps::System());

// The deleted names the brand manager records in the profile: "BRANDS"/"DELETED", separated by
// "/", which no file name holds.
QStringList DeletedBrandsFromProfile(const QString &stored);

} // namespace lacewyn
