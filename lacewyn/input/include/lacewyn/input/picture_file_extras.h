#pragma once
// Picture file routines beside the open and save doors: open-then-read, file information, a
// JPEG writer that carries the source photograph's EXIF block, and small helpers.
#include <imgxio/imgxio.h>

#include <QString>

#include <cstdint>

class QWidget;

// The open dialog, then ReadImageFile on the chosen path; 0 when cancelled.
int OpenAndReadImageFile(CAbstractReadWA *sink, QWidget *window, QString &path, int accepted,
                         CProgress *progress, char **passThrough, int passThroughValue);
// The first image's width, height and bits per pixel; false when the file cannot be described.
bool GetImageFileInfo(int *width, int *height, int *bitsPerPixel, const QString &path, int image);
// Writes the 24-bit source as a JPEG to target, carrying sourcePicture's EXIF block refreshed for
// the new picture (keep non-zero keeps its old thumbnail). 1 on success; 0 leaves target as it was.
int SaveJpegFile(const CAbstractWriteWA *source, const QString &target, const QString &sourcePicture,
                 int keep, int quality);
// True when the file opens and its extension is a whole item of the "|"-joined list (any case).
bool HasListedExtension(const QString &path, const QString &extensionList);
// The index of the encoder of that MIME type, its format name in classId; -1 when none.
int FindImageEncoder(const QString &mimeType, QString *classId);
// The number of values of a property of that type and byte length.
std::uint32_t PropertyItemCount(std::uint16_t type, std::uint32_t byteLength);
// The first value as an integer (native order); 0 for other types or too few bytes.
std::uint32_t PropertyItemValue(std::uint16_t type, const void *bytes, std::uint32_t byteLength);

// imgxio's calls, unchanged.
int FillReadFormatsInfo(wchar_t *buffer, unsigned size);
int FillSaveFormatsInfo(wchar_t *buffer, unsigned size);
int FillSaveFormatsInfoEx(wchar_t *buffer, unsigned size, int format);
int WriteFileW(const CAbstractWriteWA *source, QWidget *owner, const wchar_t *fileName, int *resultSlot,
               CProgress *progress, char **passThrough, int passThroughValue);
