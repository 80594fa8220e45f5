#pragma once
// The contract between imgxio and its converter plug-ins: the records that cross the module
// boundary, the byte stream handed to converters, the result codes and the entry-point types.
// Converters include this header; they need nothing of libimgxio.so to catch its stream exceptions.
#include <imgxio/export.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Protocol level a converter must reach (low 16 bits of ConvGetVersion) to be listed.
inline constexpr uint32_t kConvMinProtocol = 0x0300;
inline constexpr uint32_t kConvVersionReads = 0x10000;
inline constexpr uint32_t kConvVersionWrites = 0x20000;

// Capability bits of ConvDllInfo::capabilities.
enum ConvCapability : uint32_t {
    kConvReader = 0x01,
    kConvWriter = 0x02,
    kConvAbout = 0x04,
    kConvSetup = 0x08,
    kConvProbe = 0x10,
    kConvMultiImage = 0x20,
};

// Writer resolution flags (ConvDllInfo::writerResolution).
enum ConvWriterResolution : uint16_t {
    kWrResNone = 0x01,
    kWrResInch = 0x04,
    kWrResCentimetre = 0x08,
    kWrResScreen = 0x10,
};

// Result codes of converters and of imgxio. 0 is success; codes of 16 and more belong to the
// converter that returned them.
enum ConvResult : int {
    kConvOk = 0,
    kConvEndOfFile = 1,
    kConvNoMemory = 2,
    kConvUnknownFormat = 3,
    kConvInvalidFile = 4,
    kConvUnsupported = 5,
    kConvCannotOpen = 6,
    kConvNoImages = 7,
    kConvWrongImage = 8,
    kConvTooBig = 9,
    kConvInUse = 10,
    kConvIllegalConversion = 11,
    kConvCancelled = 12,
    kConvDiskFull = 13,
    kConvDecompressor = 14,
    kConvGeneral = 15,
    kConvFirstCustom = 16,
    kConvNoBandLeft = 1, // RDReadBand / WRWriteBand in converter-chosen bands
};

// Pixel formats of sink and source rows.
enum ImExpFormat : int {
    kImExp1Bit = 1,
    kImExp4Bit = 2,
    kImExp8BitIndexed = 4,
    kImExp8BitGrey = 8,
    kImExp24Bit = 16,
    kImExp16BitGrey = 32,
    kImExp48Bit = 64,
    kImExpAllFormats = 0x7F,
};

// One listed converter (348 bytes).
struct ConvDllInfo {
    char path[128];            // filled by imgxio before ConvGetDllInfo
    uint32_t capabilities;     // ConvCapability bits
    uint32_t writerFormats;    // writer format bits (the layouts a writer stores)
    uint16_t writerResolution; // ConvWriterResolution bits
    char description[128];     // also the format's name
    char filterName[40];       // file-dialog filter name
    char extensionMask[40];    // "*.TIF;*.TIFF"
    char padding[2];
};
static_assert(sizeof(ConvDllInfo) == 348);
static_assert(offsetof(ConvDllInfo, writerResolution) == 136 && offsetof(ConvDllInfo, description) == 138 &&
              offsetof(ConvDllInfo, filterName) == 266 && offsetof(ConvDllInfo, extensionMask) == 306);

// Colour kinds of ConvImageInfo and colour types of ConvImageParams (0..5).
enum ConvColorKind : uint16_t {
    kColorGrey = 0,
    kColorGreyPalette = 1,
    kColorPalette = 2,
    kColorRgb = 3,
    kColorGreyAlpha = 4,
    kColorRgbAlpha = 5,
    kColorYCbCr = 6,
    kColorLab = 7,
    kColorCmyk = 8,
};

// One image of a file (240 bytes).
struct ConvImageInfo {
    char fileTitle[128]; // imgxio
    char formatName[40];
    char compression[40]; // empty: uncompressed
    uint16_t imageCount;  // imgxio
    uint16_t imageIndex;  // imgxio
    int32_t width;
    int32_t height;
    uint16_t colorKind; // ConvColorKind
    uint16_t bitsPerPixel;
    uint16_t resolutionUnit; // 0 unknown, 1 none, 2 inch, 3 centimetre, 4 screen
    uint16_t padding;
    int32_t xResolution;
    int32_t yResolution;
    int32_t hasDetails; // non-zero: RDShowDetails is offered
};
static_assert(sizeof(ConvImageInfo) == 240);
static_assert(offsetof(ConvImageInfo, imageCount) == 208 && offsetof(ConvImageInfo, colorKind) == 220 &&
              offsetof(ConvImageInfo, xResolution) == 228 && offsetof(ConvImageInfo, hasDetails) == 236);

// Band modes (ConvWriteParams::bandMode): who chooses each band.
enum ConvBandMode : uint16_t {
    kConvBandsByConverter = 0,
    kConvBandsByImgxio = 1,   // any value but 0 and 3
    kConvBandsAsRowOrder = 3, // the effective mode is the row order's value
};

// Row orders (ConvWriteParams::rowOrder); any value but 2 is top row first.
enum ConvRowOrder : uint16_t { kConvTopRowFirst = 1, kConvBottomRowFirst = 2 };

// The largest width, height, row length and band buffer, in bytes, that imgxio takes.
inline constexpr int32_t kConvMaxSize = 0x7F00000;

class IOStream;

// The parameter block of one write, and the first part of the parameter block of one read.
// It holds pointers, so on 64-bit it is larger than the 104 bytes of its 32-bit form; the field
// order is the contract, and converters use the names, never offsets.
struct ConvWriteParams {
    const char *fileName;
    const char *iniPath;
    IOStream *stream;    // the source of a read, the output of a write
    void *owner;         // owner window (QWidget*) for anything the converter shows
    uint16_t imageIndex; // always 0
    uint16_t fixedOne;   // always 1
    int32_t width;
    int32_t height;
    uint16_t colorType;    // ConvColorKind 0..5
    uint16_t bitsPerPixel; // of the colour samples: 1..8, 16, 24, 48
    uint16_t planes;       // 1; 3 for planar 24/48 bits; 4 for four 1-bit planes
    uint16_t padding1;
    int32_t bytesPerLine; // of one plane
    int32_t packed;       // 1: pixels below 8 bits are bit-packed, most significant first
    int32_t invertedGrey; // 1: grey without palette has 0 as white
    int32_t bgrOrder;     // 1: interleaved colour is blue, green, red
    uint16_t totalBits;   // all samples including extra ones (informational)
    uint16_t padding2;
    uint8_t *palette;        // three planes of 256 bytes: red, green, blue
    uint16_t resolutionUnit; // 1 none, 2 inch, 3 centimetre (writes also 0 none, 4 screen)
    uint16_t padding3;
    int32_t xResolution;
    int32_t yResolution;
    uint16_t bandMode;              // ConvBandMode
    uint16_t rowOrder;              // ConvRowOrder
    uint16_t converterSetsBandRows; // in imgxio-chosen bands the converter sets bandRows itself
    uint16_t padding4;
    int32_t maxBandRows;        // largest band the converter takes, at least 1
    uint16_t effectiveBandMode; // set by imgxio: bandMode, or rowOrder for kConvBandsAsRowOrder
    uint16_t padding5;
    int32_t rowsPerBand;  // set by imgxio
    int32_t bandFirstRow; // first row of the band, counted from the top row
    int32_t bandRows;     // rows in the band
    void *converterState; // the converter's private state
};

// The parameter block of one read: the write block followed by the palette planes.
struct ConvImageParams : ConvWriteParams {
    uint8_t palettePlanes[768];
};

// The abstract byte stream handed to converters. A failing system call raises an
// IOStreamException; converters catch it inside their entry points and return a code. Defined
// whole here, as the exception is: a converter checked by UBSan needs the type's identity without
// linking libimgxio.so.
class IMGXIO_API IOStream {
public:
    virtual ~IOStream() = default;
    virtual uint32_t Read(void *buffer, uint32_t count) = 0;
    virtual uint8_t ReadByte() = 0;
    virtual uint16_t ReadWord() = 0;
    virtual uint32_t Write(const void *buffer, uint32_t count) = 0;
    virtual void WriteByte(const uint8_t *value) = 0;
    virtual void WriteWord(const uint16_t *value) = 0;
    virtual bool Seek(int32_t distance, int origin, uint32_t *newPosition) = 0;
    virtual uint32_t Tell() = 0;
    virtual void Flush() = 0;
};

// Base of every stream error. Defined whole here, so a converter catches it without linking
// libimgxio.so (whose widget libraries the converter list would otherwise map to describe it).
class IMGXIO_API IOStreamException {
public:
    virtual ~IOStreamException() = default;
    virtual int Cause() const = 0;
};

// A failing file operation: an MFC-style cause, the errno (-1 when none) and the file name.
class IMGXIO_API CImpExp_FileException : public IOStreamException {
public:
    enum Cause : int {
        kNone = 0,
        kGeneric = 1,
        kFileNotFound = 2,
        kBadPath = 3,
        kTooManyOpenFiles = 4,
        kAccessDenied = 5,
        kInvalidFile = 6,
        kRemoveCurrentDir = 7,
        kDirectoryFull = 8,
        kBadSeek = 9,
        kHardIO = 10,
        kSharingViolation = 11,
        kLockViolation = 12,
        kDiskFull = 13,
        kEndOfFile = 14,
    };
    CImpExp_FileException(int cause, int osError, std::string fileName);
    ~CImpExp_FileException() override;
    int Cause() const override;
    int OsError() const { return osError_; }
    const std::string &FileName() const { return fileName_; }
    // The cause for an errno value.
    static int CauseFromErrno(int error);

private:
    int cause_;
    int osError_;
    std::string fileName_;
};

// Entry points looked up by name in a converter library. `owner` is a QWidget*.
extern "C" {
using ConvGetVersionFn = uint32_t (*)();
using ConvGetDllInfoFn = void (*)(ConvDllInfo *info, const char *iniPath);
using ConvSetupFn = int (*)(void *owner, const char *iniPath);
using ConvAboutFn = int (*)(void *owner);
using ConvGetErrorStringFn = int (*)(int code, const char *fileTitle, const char *iniPath, char *text);
using RDCheckFileFn = int (*)(IOStream *source, const char *iniPath);
using RDGetImageCountFn = int (*)(IOStream *source, const char *iniPath, int *count, int *firstOnly);
using RDGetImageInfoFn = int (*)(IOStream *source, int image, const char *iniPath, ConvImageInfo *info);
using RDShowDetailsFn = int (*)(void *owner, IOStream *source, const char *iniPath, ConvImageInfo *info);
using RDReadHeaderFn = int (*)(ConvImageParams *params, char **passThrough, int passThroughValue);
using RDSetupReadingFn = int (*)(ConvImageParams *params);
using RDReadBandFn = int (*)(ConvImageParams *params, void *buffer);
using RDCleanUpFn = void (*)(ConvImageParams *params);
// Optional, called between RDReadHeader and RDSetupReading when imgxio only needs a smaller
// picture: the reader may rewrite the announced geometry (offsets 20 to 40 and 80) to a picture
// still at least width x height, or leave it as it is. A reader without it always gives the whole
// picture, which imgxio then shrinks itself.
using RDRequestReducedFn = int (*)(ConvImageParams *params, int width, int height);
using WRSetupWritingFn = int (*)(ConvWriteParams *params, char **passThrough, int passThroughValue);
using WRWriteHeaderFn = int (*)(ConvWriteParams *params);
using WRWriteBandFn = int (*)(ConvWriteParams *params, void *band);
using WREndWritingFn = int (*)(ConvWriteParams *params);
using WRCleanUpFn = void (*)(ConvWriteParams *params);
}

// Room for a converter's error text, terminating zero included.
inline constexpr int kConvErrorTextSize = 260;
