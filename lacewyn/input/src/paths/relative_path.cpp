/*
 * Splits a path into drive, folder, title and extension purely as text, taking both slash and
 * backslash as separators, and never looks at the disk. path_ must equal the four parts joined:
 * SetPath parses them out of the text, while SetTitle and SetExtension join them again. Serialize
 * can store a path relative to the archive's own file and make it absolute again on loading.
 */
#include <lacewyn/input/relative_path.h>

#include <platform/archive/archive.h>

#include <QFileDevice>

namespace lacewyn {

namespace relative_path_detail {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

int LastSeparator(const QString &text) {
    return std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
}

// The drive at the front of path, empty for none.
QString DriveOf(const QString &path) {
    // For "\\server\share\a.bmp" the drive is "\\server\". Without a separator after the server
    // name there is no drive.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        for (int at = 2; at < path.size(); ++at)
            if (IsSeparator(path[at]))
                return path.left(at + 1);
        return {};
    }
    if (path.startsWith(u'/'))
        return path.left(1);
    const int colon = path.indexOf(u':');
    if (colon < 0)
        return {};
    // A separator after the colon belongs to the drive: "C:\a.bmp" gives "C:\", but "C:a.bmp"
    // gives "C:".
    const int end = colon + 1 < path.size() && IsSeparator(path[colon + 1]) ? colon + 2 : colon + 1;
    return path.left(end);
}

} // namespace relative_path_detail

namespace rpath = relative_path_detail;

// Copies the path and its parts but not relativeStorage_, so the target keeps its own way of
// storing.
CPath &CPath::operator=(const CPath &other) {
    path_ = other.path_;
    drive_ = other.drive_;
    folder_ = other.folder_;
    title_ = other.title_;
    extension_ = other.extension_;
    return *this;
}

void CPath::SetPath(const QString &path) {
    path_ = path;
    Parse();
}

void CPath::Parse() {
    drive_ = rpath::DriveOf(path_);
    QString rest = path_.mid(drive_.size());
    const int dot = rest.lastIndexOf(u'.');
    const int separator = rpath::LastSeparator(rest);
    extension_.clear();
    // A dot before the last separator belongs to a folder name: "a.b\rose" has no extension.
    // "C:\art\rose.v2.bmp" splits into "C:\", "art\", "rose.v2" and ".bmp".
    if (dot >= 0 && separator < dot) {
        extension_ = rest.mid(dot);
        rest.truncate(dot);
    }
    const int last = rpath::LastSeparator(rest);
    title_ = rest.mid(last + 1);
    folder_ = last >= 0 ? rest.left(last + 1) : QString();
}

void CPath::Rebuild() {
    path_ = drive_ + folder_ + title_ + extension_;
}

const QString &CPath::SetTitle(const QString &title) {
    title_ = title;
    Rebuild();
    return path_;
}

const QString &CPath::SetExtension(const QString &extension) {
    // The extension includes its dot, since Rebuild adds none.
    extension_ = extension;
    Rebuild();
    return path_;
}

QString CPath::DriveWithSeparator() const {
    if (!drive_.isEmpty() && rpath::IsSeparator(drive_.back()))
        return drive_;
    return drive_ + u'\\';
}

const QString &CPath::MakeRelative(const QString &base) {
    if (base.isEmpty() || !HasDrive())
        return path_;
    const CPath parsedBase(base);
    const QString baseFolder = parsedBase.GetDriveFolder();
    const QString ownFolder = GetDriveFolder();
    // Only a path at or below the base folder is shortened, and the comparison is case-sensitive.
    // With base "C:\art\x.cse", "C:\art\pics\a.bmp" becomes "pics\a.bmp"; other paths stay whole.
    if (!baseFolder.isEmpty() && ownFolder.startsWith(baseFolder))
        SetPath(ownFolder.mid(baseFolder.size()) + GetFileName());
    return path_;
}

const QString &CPath::MakeAbsolute(const QString &base) {
    if (base.isEmpty() || HasDrive())
        return path_;
    SetPath(CPath(base).GetDriveFolder() + path_);
    return path_;
}

void CPath::Serialize(Archive &archive) {
    const auto *file = qobject_cast<const QFileDevice *>(&archive.Device());
    // An archive that does not run on a file has no folder to refer to; the empty base then leaves
    // the path unchanged both ways.
    const QString base = relativeStorage_ && file ? file->fileName() : QString();
    if (archive.IsStoring()) {
        // The shortening is done on a copy, so saving does not alter this object.
        CPath stored(*this);
        stored.MakeRelative(base);
        archive.WriteObjectTag(kClassName);
        archive.WriteString(stored.Path());
        return;
    }
    if (archive.ReadObjectTag(kClassName) != Archive::ObjectTag::NewObject)
        Archive::Fail(ArchiveException::BadClass, "a path record was expected");
    SetPath(archive.ReadString());
    MakeAbsolute(base);
}

void CPathList::AppendPathsTo(QStringList &out) const {
    for (const CPath &path : paths_)
        out << path.Path();
}

QString StripTrailingSeparator(const QString &text) {
    // Removes one separator at most, so a lone "/" becomes empty.
    if (!text.isEmpty() && rpath::IsSeparator(text.back()))
        return text.chopped(1);
    return text;
}

} // namespace lacewyn
