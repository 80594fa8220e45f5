/*
 * Turns typed values into bytes on the device and back. Numbers, strings and tags all pass through
 * WriteBytes or ReadBytes, which check mode and byte count and throw through Fail, so callers have
 * no result to test. Lengths, counts and tags have short forms with reserved values that announce
 * a longer one. Classes and objects draw numbers from the one counter mapCount_, so a reader must
 * take the tags in the order they were written.
 */
#include <platform/archive/archive.h>

#include <platform/win32/cp1252.h>

#include <QIODevice>

#include <array>
#include <bit>
#include <cstring>

namespace lacewyn {

namespace {

// A 16-bit tag has room for numbers up to 0x7FFE: bit 15 marks a class, 0x7FFF announces a 32-bit
// tag and 0xFFFF a class not met before.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;
constexpr uint16_t kUnicodeTag = 0xFFFE;
// Class names longer than this are not ours.
constexpr uint16_t kMaxClassName = 64;

template <typename T> T FromLittle(const std::array<uint8_t, sizeof(T)> &bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), sizeof(T));
    // Neither this nor the writers swap bytes; they copy values as they lie in memory, so a build
    // for a big-endian machine has to stop here.
    static_assert(std::endian::native == std::endian::little);
    return value;
}

} // namespace

Archive::Archive(QIODevice &device, Mode mode) : device_(device), mode_(mode) {}

void Archive::Fail(ArchiveException::Cause cause, const std::string &what) {
    throw ArchiveException(cause, what);
}

void Archive::NeedLoading() const {
    if (mode_ != Load)
        Fail(ArchiveException::WriteOnly, "archive is open for writing");
}

void Archive::NeedStoring() const {
    if (mode_ != Store)
        Fail(ArchiveException::ReadOnly, "archive is open for reading");
}

int64_t Archive::BytesLeft() const {
    if (device_.isSequential())
        return device_.bytesAvailable();
    // A position past the end would give a negative number, which the cast to unsigned in Require
    // would turn into a huge allowance.
    return std::max<int64_t>(0, device_.size() - device_.pos());
}

void Archive::Require(uint64_t count) const {
    NeedLoading();
    if (count > static_cast<uint64_t>(BytesLeft()))
        Fail(ArchiveException::EndOfFile, "unexpected end of archive");
}

void Archive::WriteBytes(std::span<const uint8_t> bytes) {
    NeedStoring();
    if (bytes.empty())
        return;
    const qint64 written =
        device_.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size()))
        Fail(ArchiveException::Generic, "archive write failed: " + device_.errorString().toStdString());
}

void Archive::ReadBytes(std::span<uint8_t> out) {
    Require(out.size());
    if (out.empty())
        return;
    const qint64 got = device_.read(reinterpret_cast<char *>(out.data()), static_cast<qint64>(out.size()));
    // A device error, for which read returns -1, ends here too and is reported as EndOfFile.
    if (got != static_cast<qint64>(out.size()))
        Fail(ArchiveException::EndOfFile, "unexpected end of archive");
}

void Archive::WriteInt32(int32_t value) {
    WriteBytes(std::span(reinterpret_cast<const uint8_t *>(&value), 4));
}
void Archive::WriteUInt32(uint32_t value) {
    WriteBytes(std::span(reinterpret_cast<const uint8_t *>(&value), 4));
}
void Archive::WriteUInt16(uint16_t value) {
    WriteBytes(std::span(reinterpret_cast<const uint8_t *>(&value), 2));
}
void Archive::WriteUInt8(uint8_t value) {
    WriteBytes(std::span(&value, 1));
}
void Archive::WriteDouble(double value) {
    WriteBytes(std::span(reinterpret_cast<const uint8_t *>(&value), 8));
}

int32_t Archive::ReadInt32() {
    std::array<uint8_t, 4> bytes;
    ReadBytes(bytes);
    return FromLittle<int32_t>(bytes);
}

uint32_t Archive::ReadUInt32() {
    std::array<uint8_t, 4> bytes;
    ReadBytes(bytes);
    return FromLittle<uint32_t>(bytes);
}

uint16_t Archive::ReadUInt16() {
    std::array<uint8_t, 2> bytes;
    ReadBytes(bytes);
    return FromLittle<uint16_t>(bytes);
}

uint8_t Archive::ReadUInt8() {
    std::array<uint8_t, 1> bytes;
    ReadBytes(bytes);
    return bytes[0];
}

double Archive::ReadDouble() {
    std::array<uint8_t, 8> bytes;
    ReadBytes(bytes);
    return FromLittle<double>(bytes);
}

// FF FE FF marks the Unicode form; then come the length in UTF-16 units and the units, low byte
// first. "Hi" is stored as FF FE FF 02 48 00 69 00.
void Archive::WriteString(const QString &text) {
    const uint32_t length = static_cast<uint32_t>(text.size());
    WriteUInt8(0xFF);
    WriteUInt16(kUnicodeTag);
    WriteStringLength(length);
    std::vector<uint8_t> bytes(static_cast<size_t>(length) * 2);
    for (uint32_t i = 0; i < length; ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i] = static_cast<uint8_t>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
    }
    WriteBytes(bytes);
}

// Lengths up to 254 take one byte, up to 65533 an FF and 16 bits, so 300 becomes FF 2C 01. From
// 65534 on the 32-bit form is needed, because 0xFFFE in the 16-bit place is the Unicode mark.
void Archive::WriteStringLength(uint32_t length) {
    if (length < 0xFF) {
        WriteUInt8(static_cast<uint8_t>(length));
    } else {
        WriteUInt8(0xFF);
        if (length < 0xFFFE) {
            WriteUInt16(static_cast<uint16_t>(length));
        } else {
            WriteUInt16(0xFFFF);
            WriteUInt32(length);
        }
    }
}

// Undoes WriteStringLength and takes in the Unicode mark on the way: FF FE FF 02 gives 2 with
// unicode set, FF 2C 01 gives 300 without it.
uint32_t Archive::ReadStringLength(bool &unicode) {
    unicode = false;
    uint32_t length = ReadUInt8();
    if (length == 0xFF) {
        length = ReadUInt16();
        if (length == kUnicodeTag) {
            unicode = true;
            length = ReadUInt8();
            if (length == 0xFF)
                length = ReadUInt16();
        }
        // Both forms meet here: 0xFFFF leads to the 32-bit length, and a second Unicode mark is
        // refused.
        if (length == 0xFFFF)
            length = ReadUInt32();
        else if (length == kUnicodeTag)
            Fail(ArchiveException::BadFormat, "malformed string length");
    }
    return length;
}

void Archive::WriteByteString(std::string_view bytes) {
    WriteStringLength(static_cast<uint32_t>(bytes.size()));
    WriteBytes(std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
}

std::string Archive::ReadByteString() {
    bool unicode = false;
    const uint32_t length = ReadStringLength(unicode);
    if (unicode)
        Fail(ArchiveException::BadFormat, "a Unicode string where 8-bit text was wanted");
    Require(length);
    std::string text(length, '\0');
    ReadBytes(std::span(reinterpret_cast<uint8_t *>(text.data()), text.size()));
    return text;
}

QString Archive::ReadString() {
    bool unicode = false;
    const uint32_t length = ReadStringLength(unicode);
    // Worked out in 64 bits, as a 32-bit length times two can overflow.
    const uint64_t bytes = static_cast<uint64_t>(length) * (unicode ? 2 : 1);
    Require(bytes);
    std::vector<uint8_t> data(bytes);
    ReadBytes(data);
    if (!unicode)
        return QString::fromStdU16String(
            cp1252::ToUtf16(std::string_view(reinterpret_cast<const char *>(data.data()), data.size())));
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (uint32_t i = 0; i < length; ++i)
        text[i] = QChar(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
}

void Archive::WriteCount(uint32_t count) {
    // Unlike in string lengths, 0xFFFE is an ordinary value here: a count of 65534 takes two
    // bytes, 65535 takes six.
    if (count < 0xFFFF) {
        WriteUInt16(static_cast<uint16_t>(count));
    } else {
        WriteUInt16(0xFFFF);
        WriteUInt32(count);
    }
}

uint32_t Archive::ReadCount(uint32_t minElementBytes) {
    uint32_t count = ReadUInt16();
    if (count == 0xFFFF)
        count = ReadUInt32();
    // A minimum of 0 is raised to 1, so the bytes left bound the count in any case. With a minimum
    // of 8, a count of 1000 needs 8000 bytes left.
    if (static_cast<uint64_t>(count) * std::max<uint32_t>(minElementBytes, 1) >
        static_cast<uint64_t>(BytesLeft()))
        Fail(ArchiveException::EndOfFile, "count larger than the archive holds");
    return count;
}

uint32_t Archive::NextIndex() {
    // The limit keeps numbers clear of bit 31, which marks a class in a 32-bit tag.
    if (mapCount_ >= 0x3FFFFFFE)
        Fail(ArchiveException::BadIndex, "too many objects in archive");
    return mapCount_++;
}

void Archive::WriteNullTag() {
    WriteUInt16(0);
}

// In a fresh archive the first object writes 0xFFFF, the schema and the class name; the class
// becomes number 1 and the object 2. The next object of that class writes just 0x8001 and becomes
// 3.
void Archive::WriteObjectTag(const char *className, uint16_t schema) {
    NeedStoring();
    const auto found = classIndex_.find(className);
    if (found == classIndex_.end()) {
        const size_t nameLength = std::strlen(className);
        WriteUInt16(kNewClassTag);
        WriteUInt16(schema);
        WriteUInt16(static_cast<uint16_t>(nameLength));
        WriteBytes(std::span(reinterpret_cast<const uint8_t *>(className), nameLength));
        const uint32_t index = NextIndex();
        classIndex_.emplace(className, index);
    } else if (found->second < kBigObjectTag) {
        // The number is at most 0x7FFE here, so the tag cannot become 0xFFFF, which announces a
        // new class.
        WriteUInt16(static_cast<uint16_t>(kClassTag | found->second));
    } else {
        WriteUInt16(kBigObjectTag);
        WriteUInt32(kBigClassTag | found->second);
    }
    // The object's number is used up though nothing keeps it, so that later numbers agree with the
    // reader's.
    NextIndex();
}

Archive::ObjectTag Archive::ReadObjectTag(const char *className, uint16_t schema, uint32_t *index) {
    const uint16_t tag = ReadUInt16();
    uint32_t objectTag = 0;
    // Short tags are widened by moving the class bit from 15 to 31: 0x8001 becomes 0x80000001, and
    // the tests below serve both forms.
    if (tag == kBigObjectTag)
        objectTag = ReadUInt32();
    else
        objectTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    // Tested first and on the raw tag: once widened, 0xFFFF would look like a reference to class
    // 0x7FFF.
    if (tag == kNewClassTag) {
        const uint16_t readSchema = ReadUInt16();
        const uint16_t nameLength = ReadUInt16();
        if (nameLength > kMaxClassName)
            Fail(ArchiveException::BadClass, "class name too long");
        std::string name(nameLength, '\0');
        ReadBytes(std::span(reinterpret_cast<uint8_t *>(name.data()), name.size()));
        if (name != className)
            Fail(ArchiveException::BadClass, "unexpected class " + name + ", wanted " + className);
        if (readSchema != schema)
            Fail(ArchiveException::BadSchema, "unsupported schema of class " + name);
        const uint32_t classNumber = NextIndex();
        classIndex_.emplace(name, classNumber);
        classByIndex_.emplace(classNumber, name);
    } else if (objectTag & kBigClassTag) {
        const auto found = classByIndex_.find(objectTag & ~kBigClassTag);
        if (found == classByIndex_.end())
            Fail(ArchiveException::BadIndex, "reference to an unknown class");
        if (found->second != className)
            Fail(ArchiveException::BadClass, "unexpected class " + found->second + ", wanted " + className);
    } else if (objectTag == 0) {
        return ObjectTag::Null;
    } else {
        // After one class and one object mapCount_ is 3: 2 is a valid reference, 1 is the class
        // and 3 has not been given out yet.
        if (objectTag >= mapCount_ || classByIndex_.contains(objectTag))
            Fail(ArchiveException::BadIndex, "reference to an unknown object");
        if (index)
            *index = objectTag;
        return ObjectTag::Reference;
    }
    // Reached for an object of a new or a known class; null and references have returned above and
    // take no number.
    NextIndex();
    return ObjectTag::NewObject;
}

void Archive::ReadOwnedObjectTag(const char *className, uint16_t schema) {
    switch (ReadObjectTag(className, schema)) {
    case ObjectTag::NewObject:
        return;
    case ObjectTag::Null:
        Fail(ArchiveException::BadFormat, std::string("null element in a list of ") + className);
    case ObjectTag::Reference:
        Fail(ArchiveException::BadFormat, std::string("shared element in a list of ") + className);
    }
}

} // namespace lacewyn
