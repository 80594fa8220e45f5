#pragma once
// Carrying a photograph's EXIF block into a newly written JPEG, and setting entries of IFD0 in
// TIFF files and JPEG EXIF blocks. Every file is replaced whole through a temporary beside it,
// so a failure leaves the old file as it was.
#include <lacewyn/input/exif/exif_directory.h>

#include <imgxio/imgxio.h>

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Baseline JPEG of w × h through the program's coder: 2x1 luma sampling, one quantisation
// table, 300 dots per inch. fillRow(top, rgb) fills row `top` (top row first) and answers false
// to fail the encoding. Empty on failure.
QByteArray EncodeJpegRows(int width, int height, int quality,
                          const std::function<bool(int top, std::uint8_t *rgb)> &fillRow);

// The 160 × 120 (120 × 160) thumbnail and the 320 × 240 (240 × 320) preview of a 24-bit source;
// size receives the fitted size. Empty on failure.
QByteArray MakeExifThumbnail(const CAbstractWriteWA *source, QSize *size);
QByteArray MakeMakerNotePreview(const CAbstractWriteWA *source, QSize *size);

// Appends the source's whole EXIF APP1 segment (marker included) to block; 0 when it has none.
int ReadExifBlock(QByteArray *block, const QString &sourcePath);
int ReadExifBlockFrom(CFileReader &reader, QByteArray *block);
// Refreshes the block for the source picture: its size, and with keep 0 a new thumbnail and
// maker-note preview at the block's end. 0 when the block is broken or cannot be made to fit.
int RefreshExifBlock(QByteArray *block, const CAbstractWriteWA *source, int keep);
// The picture size RefreshExifBlock writes, for sources that are not work areas.
int RefreshExifBlockFor(QByteArray *block, int width, int height, const QByteArray &thumbnail,
                        QSize thumbnailSize, const QByteArray &preview);
// The JPEG data with block as its EXIF segment: a first APP1 EXIF segment is replaced, else the
// block goes after a leading APP0, else after SOI. Empty when jpeg is no JPEG.
QByteArray SpliceExifBlock(const QByteArray &jpeg, const QByteArray &block);
// An APP1 segment around TIFF data; empty when it would pass the 16-bit segment length.
QByteArray MakeExifSegment(const QByteArray &tiff);
// Rewrites the JPEG file with the block; 1 on success.
int InsertExifBlock(const QByteArray &block, const QString &jpegPath);

// One entry to set in IFD0: its data in the file's byte order (4 bytes or fewer go in the field).
struct TiffEntryData {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    QByteArray data;
};
// Sets the entries in the TIFF structure held in tiff (a file, or a block's TIFF data): a new
// IFD0, sorted by tag, is appended with any new data and the header repointed; nothing else
// moves. Throws ExifEof for broken data.
void SetTiffTag(QByteArray *tiff, const std::vector<TiffEntryData> &entries);
// On files; 1 on success, 0 with the file unchanged otherwise.
int SetTiffAsciiTag(const QString &path, std::uint16_t tag, const QString &text);
int SetTiffRating(const QString &path, std::uint16_t rating);
int CopyExifToTiff(const QString &path, const QString &sourcePath);
// Sets the rating in a JPEG's EXIF block, making a block when it has none.
int SetJpegRating(const QString &path, std::uint16_t rating);
