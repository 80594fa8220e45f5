/*
 * Reads and writes floss brand files: UTF-16 little-endian text with a header line that names the
 * brand, then one comma-separated floss per line. A path goes through the size checks to
 * FromBytes, which checks the header and gives each further line to ParseLine; ToBytes and Write
 * go the other way. Reading skips lines with too few commas, while writing refuses names that
 * would break the format. Failures are thrown as FileException.
 */
#include <lacewyn/document/model/floss_brand.h>

#include <platform/atomicfile/atomic_file.h>
#include <platform/waitcursor/wait_cursor.h>

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace lacewyn {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Joins the byte pairs by hand, so the host's byte order does not matter: 41 00 gives "A". A byte
// order mark would stay as the first character, which does no harm because FromBytes searches for
// its header marks.
QString DecodeUtf16Le(const QByteArray &bytes) {
    const qsizetype units = bytes.size() / 2; // a final odd byte is ignored
    QString text(units, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
}

QByteArray EncodeUtf16Le(const QString &text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i] = static_cast<char>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The format has no escaping, so a name with one of these characters would be read back as extra
// fields or lines.
bool HasLineBreakOrComma(const QString &text) {
    return text.contains(u',') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// Skips white space, takes one optional sign and reads digits up to the first other character:
// "12ab" gives 12 and "abc" gives 0.
int ParseWtoi(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Capping inside the loop keeps a long run of digits from overflowing. The cap is one
        // above INT_MAX so that -2147483648 can still be reached.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

CFlossBrand::CFlossBrand(const QString &path) {
    platform::WaitCursor wait;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileException(file.exists() ? FileException::AccessDenied : FileException::FileNotFound,
                            "cannot open brand file " + path.toStdString());
    // Refuses an oversized file before any of it is loaded.
    if (file.size() > kMaxBrandFileBytes)
        throw FileException(FileException::InvalidFile, "brand file too large: " + path.toStdString());
    // Asks for one byte more than allowed, so a file that holds more than size() reported is still
    // noticed.
    const QByteArray bytes = file.read(kMaxBrandFileBytes + 1);
    if (bytes.size() > kMaxBrandFileBytes || file.error() != QFileDevice::NoError)
        throw FileException(FileException::Generic, "cannot read brand file " + path.toStdString());
    *this = FromBytes(bytes, path);
}

CFlossBrand::CFlossBrand(const FlossArray &flosses, const QString &name) : name_(name), flosses_(flosses) {}

CFlossBrand CFlossBrand::FromBytes(const QByteArray &bytes, const QString &path) {
    if (bytes.size() > kMaxBrandFileBytes)
        throw FileException(FileException::InvalidFile, "brand file too large: " + path.toStdString());
    const QString text = DecodeUtf16Le(bytes);
    const qsizetype lineEnd = text.indexOf(kCrLf);
    const qsizetype equals = text.indexOf(u'=');
    // The equals sign has to stand in the first line; one found only in a later line does not make
    // a header.
    if (!text.contains(QStringLiteral("PAINT")) || equals < 0 || lineEnd < 0 || equals > lineEnd)
        throw FileException(FileException::InvalidFile, "not a brand file: " + path.toStdString());
    CFlossBrand brand;
    brand.path_ = path;
    // In "PAINT=ABC" the equals sign is at 5 and the line ends at 9, so three characters from 6
    // are taken.
    brand.name_ = text.mid(equals + 1, lineEnd - equals - 1);
    qsizetype position = lineEnd + 2;
    // The blank line that ToBytes writes after the header is optional on reading.
    if (QStringView(text).mid(position, 2) == kCrLf)
        position += 2;
    while (position < text.size()) {
        qsizetype next = text.indexOf(kCrLf, position);
        // A last line without a line break still counts; position then moves past the end and
        // stops the loop.
        if (next < 0)
            next = text.size();
        brand.ParseLine(QStringView(text).mid(position, next - position));
        position = next + 2;
    }
    return brand;
}

// Adds one floss, or nothing if the line has fewer than four commas, as with a blank line. name_
// and path_ must be set before, since each floss gets a copy.
void CFlossBrand::ParseLine(QStringView line) {
    qsizetype commas[4];
    qsizetype from = 0;
    for (qsizetype &comma : commas) {
        comma = line.indexOf(u',', from);
        if (comma < 0)
            return;
        from = comma + 1;
    }
    CFlossColor floss;
    floss.name = line.left(commas[0]).toString();
    const QStringView number = line.mid(commas[0] + 1, commas[1] - commas[0] - 1);
    // An empty number field becomes -1, while one without digits becomes 0.
    floss.number = number.isEmpty() ? -1 : ParseWtoi(number);
    // The cast keeps the low eight bits, so 256 would be stored as 0.
    floss.red = static_cast<uint8_t>(ParseWtoi(line.mid(commas[1] + 1, commas[2] - commas[1] - 1)));
    floss.green = static_cast<uint8_t>(ParseWtoi(line.mid(commas[2] + 1, commas[3] - commas[2] - 1)));
    // Takes the rest of the line, but parsing stops at the first non-digit, so fields after a
    // fifth comma have no effect.
    floss.blue = static_cast<uint8_t>(ParseWtoi(line.mid(commas[3] + 1)));
    floss.brandName = name_;
    floss.brandPath = path_;
    floss.symbol = -1;
    flosses_.push_back(std::move(floss));
}

// Builds the whole text and throws at the first name that cannot be stored, so no partial result
// gets out.
QByteArray CFlossBrand::ToBytes() const {
    if (HasLineBreakOrComma(name_))
        throw FileException(FileException::InvalidFile, "brand name holds a comma or line break");
    QString text = QStringLiteral("PAINT=") + name_ + kCrLf + kCrLf;
    for (const CFlossColor &floss : flosses_) {
        if (HasLineBreakOrComma(floss.name))
            throw FileException(FileException::InvalidFile,
                                "floss name holds a comma or line break: " + floss.name.toStdString());
        text += QStringLiteral("%1,%2,%3,%4,%5\r\n")
                    .arg(floss.name, QString::number(floss.number), QString::number(floss.red),
                         QString::number(floss.green), QString::number(floss.blue));
    }
    return EncodeUtf16Le(text);
}

void CFlossBrand::Write(const QString &path) const {
    // Done before the file is touched, so a name that is refused leaves an existing file as it
    // was.
    const QByteArray bytes = ToBytes();
    std::string error;
    if (!platform::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                       std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                       "~vx", platform::CommitMode::Replace, &error))
        throw FileException(FileException::Generic,
                            "cannot write brand file " + path.toStdString() + ": " + error);
}

} // namespace lacewyn
