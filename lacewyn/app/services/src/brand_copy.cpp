/*
 * Fills the brand folder from a list of source folders without touching what is already there. A
 * set of lower-case names decides everything: it starts with the deleted names and the files
 * present, and grows with each name tried. What passes is read whole and handed to an atomic file
 * that refuses to replace its target. Failures are logged and leave the name out of the answer;
 * they do not stop the other copies.
 */
#include <lacewyn/services/brand_copy.h>

#include <platform/atomicfile/atomic_file.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtDebug>

#include <filesystem>

namespace lacewyn {
namespace {

// The names of the regular files in a folder that end in suffix (any case), hidden ones (a
// leading dot) only when asked. Read name by name from the directory itself: the program folder
// is large, and every start reads it.
QStringList FileNames(const QString &folder, bool withHidden, QStringView suffix = {}) {
    QStringList names;
    std::error_code error;
    // The error-code forms do not throw: a folder that cannot be opened gives an empty list, and
    // an error midway ends the walk with the names found so far.
    for (std::filesystem::directory_iterator it(QFile::encodeName(folder).toStdString(), error), end;
         !error && it != end; it.increment(error)) {
        const QString name = QFile::decodeName(it->path().filename().c_str());
        if ((!withHidden && name.startsWith(u'.')) || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // Has its own error code, so an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names << name;
    }
    return names;
}

// Directory order is unspecified; sorting gives the copies and the answer a steady order.
QStringList BrandNames(const QString &folder) {
    QStringList names = FileNames(folder, false, u".dat");
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool CopyOne(const QString &source, const QString &target, platform::FileOps &ops) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("cannot read the brand file %s", qUtf8Printable(source));
        return false;
    }
    const QByteArray bytes = in.readAll();
    try {
        platform::AtomicFile out(target.toStdString(), "~brand", platform::CommitMode::NoReplace, ops);
        out.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        out.Commit();
        return true;
    } catch (const platform::AtomicFileError &error) {
        // An existing target is no fault to report: another file took the name after the folder
        // was listed. It still counts as not copied.
        if (!error.TargetExists())
            qWarning("cannot copy the brand file %s: %s", qUtf8Printable(source), error.what());
        return false;
    }
}

} // namespace

QStringList CopyBrandFiles(const QStringList &sourceFolders, const QString &brandFolder,
                           platform::FileOps &ops) {
    return CopyBrandFiles(sourceFolders, brandFolder, {}, ops);
}

// Empty parts are dropped, so an empty entry gives an empty list and "a.dat//b.dat" gives two
// names.
QStringList DeletedBrandsFromProfile(const QString &stored) {
    return stored.split(u'/', Qt::SkipEmptyParts);
}

QStringList CopyBrandFiles(const QStringList &sourceFolders, const QString &brandFolder,
                           const QStringList &deletedNames, platform::FileOps &ops) {
    QSet<QString> taken;
    for (const QString &name : deletedNames)
        taken.insert(name.toLower());
    for (const QString &name : FileNames(brandFolder, true))
        taken.insert(name.toLower());
    QStringList copied;
    for (const QString &folder : sourceFolders) {
        // Every regular file of the brand folder is already in the set, so going through it as a
        // source could copy nothing.
        if (QDir(folder) == QDir(brandFolder))
            continue;
        for (const QString &name : BrandNames(folder)) {
            if (taken.contains(name.toLower()))
                continue;
            // Claimed before the copy is tried, so when it fails, a file of the same name in a
            // later folder does not step in.
            taken.insert(name.toLower());
            if (CopyOne(QDir(folder).filePath(name), QDir(brandFolder).filePath(name), ops))
                copied << name;
        }
    }
    return copied;
}

} // namespace lacewyn
