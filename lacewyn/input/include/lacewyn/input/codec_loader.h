#pragma once
// Reading pictures through the process-wide imaging factory, scaled pictures and thumbnails,
// and the rating tag. Every routine declines (0, false or null) while no factory exists; the
// program never creates one, so ReadImageFile goes on to its other paths.
#include <imgxio/imgxio.h>
#include <lacewyn/picture/dib.h>

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

bool IsCodecFactoryReady();
bool CreateCodecFactory();
void ReleaseCodecFactory();

// 1 when the picture went into the sink, else 0.
int ReadImageFileWithCodec(CAbstractReadWA *sink, const QString &path, int accepted, CProgress *progress);

// Called with 0 before each band of rows; non-zero stops the load.
using CodecAbortCallback = std::function<int(int)>;

// A 24-bit DIB of the picture fitted into `box` (never enlarged), upright; the picture's own
// size and bits per pixel go to the out-arguments. Null when declined, failed or stopped.
std::unique_ptr<lacewyn::CDib> LoadScaledPicture(const QString &path, QSize box, int *width, int *height,
                                                 int *bitsPerPixel, const CodecAbortCallback &abort = {});

struct CodecPictureInfo {
    uint16_t flashFired = 0;
    uint16_t orientation = 0;
    uint16_t rating = 0;
    std::string exposureTime;
    std::string fNumber;
};

// Like LoadScaledPicture, from the file's embedded thumbnail when it has one; `usedFullPicture`
// is set to 1 when the picture itself was scaled.
std::unique_ptr<lacewyn::CDib> LoadThumbnailWithInfo(const QString &path, QSize box, int *width, int *height,
                                                     int *bitsPerPixel, int *usedFullPicture,
                                                     CodecPictureInfo *info,
                                                     const CodecAbortCallback &abort = {});

// The rating tag; 0 when absent.
uint16_t ReadPictureRating(const QString &path);
// True when the rating was written.
bool WritePictureRating(const QString &path, uint16_t rating);

// "n/d" with common factors of ten taken out; empty unless both are positive.
std::string FormatExposureTime(int64_t numerator, int64_t denominator);
// The f-number to two significant digits ("2.8", "11"); empty unless both are positive.
std::string FormatFNumber(int64_t numerator, int64_t denominator);
