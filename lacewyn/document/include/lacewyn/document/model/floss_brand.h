#pragma once
// A thread brand in memory: its name, the file it came from and its flosses in file order. The
// brand file is UTF-16LE text without a byte-order mark: "PAINT=<name>", an empty line, then one
// "name,number,red,green,blue" line per floss, every line ending in CR LF.
#include <lacewyn/document/model/floss_color.h>

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace lacewyn {

inline constexpr qint64 kMaxBrandFileBytes = 4 * 1024 * 1024;

class CFlossBrand {
public:
    // Reads the file; throws FileException (FileNotFound, InvalidFile, ...).
    explicit CFlossBrand(const QString &path);
    // A brand of copies of the given flosses; the path stays empty.
    CFlossBrand(const FlossArray &flosses, const QString &name);

    // Parses a brand file's bytes as if read from path.
    static CFlossBrand FromBytes(const QByteArray &bytes, const QString &path);
    QByteArray ToBytes() const;
    // Replaces the file only once the new one is complete. Names holding a comma, CR or LF are
    // refused with InvalidFile before the file is touched.
    void Write(const QString &path) const;
    // Appends the floss of one line; a line with fewer than four commas adds nothing.
    void ParseLine(QStringView line);

    const QString &Name() const { return name_; }
    const QString &Path() const { return path_; }
    const FlossArray &Flosses() const { return flosses_; }
    int Count() const { return static_cast<int>(flosses_.size()); }

private:
    CFlossBrand() = default;

    QString name_;
    QString path_;
    FlossArray flosses_;
};

// Reads a number as _wtoi does: leading blanks, a sign, digits up to the first other character,
// 0 without digits, saturating at the int range.
int ParseWtoi(QStringView text);

} // namespace lacewyn
