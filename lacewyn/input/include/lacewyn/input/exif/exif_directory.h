#pragma once
// Finding EXIF data in JPEG and TIFF files and walking its directories.
#include <lacewyn/input/exif/exif_reader.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One 12-byte directory entry; `raw` keeps the value field's bytes in file order beside `value`,
// the field read as one number in the file's order.
struct ExifIfdEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t value = 0;
    std::uint8_t raw[4] = {};
};

enum ExifTagNumber : std::uint16_t {
    kTagWidth = 256,
    kTagHeight = 257,
    kTagCompression = 259,
    kTagDescription = 270,
    kTagMake = 271,
    kTagModel = 272,
    kTagStripOffsets = 273,
    kTagStripByteCounts = 279,
    kTagSoftware = 305,
    kTagThumbnailOffset = 513,
    kTagThumbnailLength = 514,
    kTagRating = 18246,
    kTagExposureTime = 33434,
    kTagExifDirectory = 34665,
    kTagGpsDirectory = 34853,
    kTagDateTimeOriginal = 36867,
    kTagFlash = 37385,
    kTagMakerNote = 37500,
    kTagPixelXDimension = 40962,
    kTagPixelYDimension = 40963,
    kTagInteroperability = 40965,
};

// Bytes an entry keeps outside its value field; 0 when they fit in it or the type is unknown.
std::uint64_t ExifValueSize(std::uint16_t type, std::uint64_t count);
// Item size of a type, 0 for unknown types.
unsigned ExifItemSize(std::uint16_t type);
// The entry's data, in file order: the field's first bytes or the bytes at base + offset.
// Throws ExifEof when they lie outside the reader's limit.
QByteArray ExifReadEntryBytes(CFileReader &reader, std::uint64_t base, const ExifIfdEntry &entry);

ExifIfdEntry ExifReadEntry(CFileReader &reader);
// The entries of the directory at base + offset (its table must fit) and, when wanted, the
// offset of the next one.
std::vector<ExifIfdEntry> ExifReadDirectory(CFileReader &reader, std::uint64_t base, std::uint64_t offset,
                                            std::uint32_t *next = nullptr);

// 1 TIFF, 2 JPEG, 0 other; the position is kept.
int GetExifFileKind(CFileReader &reader);

// One JPEG segment: its marker and, for segments with a length, the position of the length field.
struct JpegSegment {
    std::uint8_t marker = 0;
    std::uint64_t lengthPosition = 0;
    std::uint16_t length = 0;
};
// Walks a JPEG's segments from SOI by their lengths, stopping at SOS, EOI or the end; visit
// answers false to stop. Standalone markers have no length.
void WalkJpegSegments(CFileReader &reader, const std::function<bool(const JpegSegment &)> &visit);
// The position right after the APP1 marker when the first APP1 segment is EXIF, else 0.
std::uint64_t FindJpegExifSegment(CFileReader &reader);
// As FindJpegExifSegment, also giving the picture size of the SOF0/SOF1 segment after it.
std::uint64_t FindJpegExifAndSize(const QString &path, int *width, int *height);
std::uint64_t FindJpegExifAndSizeIn(CFileReader &reader, int *width, int *height);

// Where a file's TIFF structure lies: its base, IFD0 and byte order (set on the reader, whose
// limit becomes the EXIF segment's end in a JPEG).
struct ExifLocation {
    std::uint64_t base = 0;
    std::uint32_t ifd0 = 0;
};
// False when the reader holds no EXIF data.
bool LocateExif(CFileReader &reader, ExifLocation *location);

// The EXIF (34665) or GPS (34853) directory offset in IFD0 of a TIFF, 0 when absent.
std::uint32_t FindExifDirectory(CFileReader &reader);
std::uint32_t FindGpsDirectory(CFileReader &reader);

// Called with the reader at the base; answers 0 to end the directory.
using ExifEntryVisitor = int (*)(CFileReader &reader, const ExifIfdEntry &entry, void *userData);
// IFD0, the EXIF directory and the GPS directory, each entry to the callback (the pointer tags
// excepted). 1 when EXIF data was found and walked, 0 otherwise.
int WalkExifDirectories(CFileReader &reader, ExifEntryVisitor callback, void *userData);
