#pragma once
// The small preview a camera keeps beside a photograph (IFD1, or a JPEG in the maker note) as a
// 24-bit bottom-up DIB fitted into a box, without decoding the photograph.
#include <lacewyn/input/exif/exif_directory.h>
#include <lacewyn/picture/dib.h>

#include <QSize>
#include <QString>

#include <memory>

// w × h fitted into box (integer arithmetic, sides at least 1); an empty size for a box or a
// picture side below 1.
QSize FitExifThumbnail(int width, int height, QSize box);

// A ".jpg" file's thumbnail; box is replaced by the size used. The picture's size goes to the
// out-arguments; makerNote is 1 when the maker note's preview was used. Null when there is none.
std::unique_ptr<lacewyn::CDib> GetJpegExifThumbnail(const QString &path, QSize *box, int *width, int *height,
                                                    int *makerNote);
// The same over JPEG data in a reader (no extension check).
std::unique_ptr<lacewyn::CDib> GetJpegExifThumbnailFrom(CFileReader &reader, QSize *box, int *width,
                                                        int *height, int *makerNote);
// A ".tif" or ".dng" file's IFD1 thumbnail; flag is always 0.
std::unique_ptr<lacewyn::CDib> GetTiffExifThumbnail(const QString &path, QSize *box, int *width, int *height,
                                                    int *flag);
std::unique_ptr<lacewyn::CDib> GetTiffExifThumbnailFrom(CFileReader &reader, QSize *box, int *width,
                                                        int *height);
// Reads IFD0's size into width and height and seeks to IFD1; 0 when there is none.
int SeekTiffThumbnailDirectory(CFileReader &reader, int *width, int *height);

// One output row of the bilinear mapping: 3-byte R, G, B source rows in, B, G, R out.
void BlendRowBilinear(std::uint8_t *out, const std::uint8_t *upper, const std::uint8_t *lower, int outWidth,
                      int sourceWidth, int rowFraction);
