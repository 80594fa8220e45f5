#pragma once
// The framework's persistent object format on a QIODevice: little-endian numbers, length-prefixed
// strings, 16/32-bit counts and the class and object tags that number classes and objects
// together from 1. Every read checks the bytes left first, so a length never allocates more than
// the data could hold.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QIODevice;

namespace lacewyn {

class ArchiveException : public std::runtime_error {
public:
    enum Cause { Generic, ReadOnly, EndOfFile, WriteOnly, BadIndex, BadClass, BadSchema, BadFormat };
    ArchiveException(Cause cause, const std::string &what) : std::runtime_error(what), cause_(cause) {}
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

class Archive {
public:
    enum Mode { Load, Store };
    // What a class reference on reading announced.
    enum class ObjectTag { Null, NewObject, Reference };

    Archive(QIODevice &device, Mode mode);
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool IsLoading() const { return mode_ == Load; }
    bool IsStoring() const { return mode_ == Store; }
    QIODevice &Device() const { return device_; }

    // Bytes still to read; throws EndOfFile when fewer than count remain.
    int64_t BytesLeft() const;
    void Require(uint64_t count) const;

    void WriteInt32(int32_t value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteUInt8(uint8_t value);
    void WriteDouble(double value);
    void WriteBytes(std::span<const uint8_t> bytes);
    // Always in the Unicode form.
    void WriteString(const QString &text);
    void WriteCount(uint32_t count);
    // An 8-bit string whose bytes are kept as they are (UTF-8 paths), in the 8-bit length form.
    void WriteByteString(std::string_view bytes);

    int32_t ReadInt32();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint8_t ReadUInt8();
    double ReadDouble();
    void ReadBytes(std::span<uint8_t> out);
    // Unicode strings and 8-bit (Windows-1252) strings alike.
    QString ReadString();
    // An 8-bit string as stored; a Unicode one is refused.
    std::string ReadByteString();
    // minElementBytes: the least an element takes, so a count beyond the bytes left is refused.
    uint32_t ReadCount(uint32_t minElementBytes);

    // The class reference before an object's record: a new class in full, a known class by its
    // number. Objects are never written twice by this program, so each call numbers a new object.
    void WriteObjectTag(const char *className, uint16_t schema = 1);
    void WriteNullTag();
    // Reads a class reference; on NewObject the class must be className with the given schema,
    // on Reference *index names an earlier object.
    ObjectTag ReadObjectTag(const char *className, uint16_t schema = 1, uint32_t *index = nullptr);
    // An element of an owning array: refuses null and earlier objects.
    void ReadOwnedObjectTag(const char *className, uint16_t schema = 1);

    [[noreturn]] static void Fail(ArchiveException::Cause cause, const std::string &what);

private:
    void NeedLoading() const;
    void NeedStoring() const;
    // The length before a string's characters, and whether it announced Unicode.
    uint32_t ReadStringLength(bool &unicode);
    void WriteStringLength(uint32_t length);
    uint32_t NextIndex();

    QIODevice &device_;
    Mode mode_;
    uint32_t mapCount_ = 1; // 0 is the null object
    std::unordered_map<std::string, uint32_t> classIndex_;
    std::unordered_map<uint32_t, std::string> classByIndex_;
};

} // namespace lacewyn
