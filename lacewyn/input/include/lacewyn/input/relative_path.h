#pragma once
// A file path that splits itself into drive, folder, title and extension, and that an archive
// stores relative to the archive's own folder, so files that name each other can move together.
// "/" and "\" both separate; a drive is "C:" (with its separator), a network prefix "\\server\"
// (or "//server/"), or the root "/" of an absolute Linux path.
#include <QString>
#include <QStringList>

#include <list>

namespace lacewyn {

class Archive;

class CPath {
public:
    static constexpr char kClassName[] = "CPath";

    CPath() = default;
    explicit CPath(const QString &path) { SetPath(path); }
    CPath(const CPath &) = default;
    // Copies everything but the relative-storage flag.
    CPath &operator=(const CPath &other);

    void SetPath(const QString &path);
    void Clear() { SetPath(QString()); }
    const QString &Path() const { return path_; }
    const QString &Drive() const { return drive_; }
    const QString &Folder() const { return folder_; }
    const QString &Title() const { return title_; }
    const QString &Extension() const { return extension_; }

    // Replace one part and answer the new path.
    const QString &SetTitle(const QString &title);
    const QString &SetExtension(const QString &extension);
    QString GetFileName() const { return title_ + extension_; }
    QString GetDriveFolder() const { return drive_ + folder_; }
    bool HasDrive() const { return !drive_.isEmpty(); }
    bool IsRelative() const { return drive_.isEmpty(); }
    bool IsEmpty() const { return path_.isEmpty(); }
    // The drive followed by a separator.
    QString DriveWithSeparator() const;
    // The full paths differ. Linux names are case-sensitive, so case counts.
    bool DiffersFrom(const CPath &other) const { return path_ != other.path_; }

    // Relative to the folder of base when this path lies inside it; otherwise unchanged. A path
    // that is already relative stays as it is.
    const QString &MakeRelative(const QString &base);
    // The relative path resolved against the folder of base, keeping all its folders.
    const QString &MakeAbsolute(const QString &base);

    // The object tag "CPath" and the path, relative to the archive file's folder when relative
    // storage is on. Loading throws ArchiveException on a bad or truncated record.
    void Serialize(Archive &archive);
    bool RelativeStorage() const { return relativeStorage_; }
    void SetRelativeStorage(bool on) { relativeStorage_ = on; }

private:
    void Parse();
    void Rebuild();

    QString path_;
    QString drive_;
    QString folder_;
    QString title_;
    QString extension_;
    bool relativeStorage_ = true;
};

// A list holding its own copies of paths; positions are the list's iterators.
class CPathList {
public:
    using Position = std::list<CPath>::iterator;

    Position AddHead(const CPath &path) { return paths_.insert(paths_.begin(), path); }
    Position AddTail(const CPath &path) { return paths_.insert(paths_.end(), path); }
    Position InsertBefore(Position at, const CPath &path) { return paths_.insert(at, path); }
    Position InsertAfter(Position at, const CPath &path) { return paths_.insert(std::next(at), path); }
    void SetAt(Position at, const CPath &path) { *at = path; }
    void RemoveAt(Position at) { paths_.erase(at); }
    void RemoveAll() { paths_.clear(); }
    void AppendPathsTo(QStringList &out) const;
    Position begin() { return paths_.begin(); }
    Position end() { return paths_.end(); }
    int GetCount() const { return static_cast<int>(paths_.size()); }

private:
    std::list<CPath> paths_;
};

// text without one trailing separator ("/" or "\\").
QString StripTrailingSeparator(const QString &text);

} // namespace lacewyn
