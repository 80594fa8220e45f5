/*
 * Feeds the same bytes to the tag, thumbnail and rewriting routines and ignores their results,
 * since only surviving the calls matters. RunExifOperations runs the three groups in turn, each
 * with a reader of its own that the calls within the group share.
 */
#pragma once
// Every EXIF entry point over one memory block, as the fuzz targets and the mutation tests run
// them; none may crash, whatever the block holds.
#include <lacewyn/input/exif/exif_tags.h>
#include <lacewyn/input/exif/exif_thumbnail.h>
#include <lacewyn/input/exif/exif_writer.h>

#include <QByteArray>
#include <QStringList>

inline void ReadExifOperations(const QByteArray &data) {
    CFileReader reader(data);
    QStringList values;
    ReadExifTagsFrom(reader, {}, &values);
    int north = 0, east = 0;
    double latitude = 0, longitude = 0;
    GetExifGpsPositionFrom(reader, &north, &latitude, &east, &longitude);
    std::uint32_t rating = 0;
    ReadExifNumber(reader, 18246, &rating);
    // These checks may run off the end of damaged data, so ExifEof is an accepted outcome here.
    // IsFlashFiredInBlock works from the reader's position, hence the Seek; segment 0 means none
    // was found.
    try {
        if (GetExifFileKind(reader) == 2) {
            const std::uint64_t segment = FindJpegExifSegment(reader);
            if (segment != 0) {
                reader.Seek(segment);
                IsFlashFiredInBlock(reader);
            }
        } else {
            IsFlashFiredInDirectory(reader);
        }
    } catch (const ExifEof &) {
    }
}

inline void ThumbnailExifOperations(const QByteArray &data) {
    CFileReader reader(data);
    QSize box(64, 48);
    int width = 0, height = 0, flag = 0;
    GetJpegExifThumbnailFrom(reader, &box, &width, &height, &flag);
    // The first call receives the box by pointer and may have changed it.
    box = QSize(64, 48);
    GetTiffExifThumbnailFrom(reader, &box, &width, &height);
}

inline void RefreshExifOperations(const QByteArray &data) {
    CFileReader reader(data);
    QByteArray block;
    if (ReadExifBlockFrom(reader, &block)) {
        QByteArray refreshed = block;
        RefreshExifBlockFor(&refreshed, 20, 10, QByteArray(100, 'T'), QSize(20, 10), QByteArray(50, 'P'));
        // The refresh works in place, so the second run, with empty thumbnail and preview
        // arguments, starts again from the original block.
        refreshed = block;
        RefreshExifBlockFor(&refreshed, 20, 10, {}, {}, {});
        SpliceExifBlock(data, block);
    }
    QByteArray tiff = data;
    // The data is treated as bare TIFF whatever it holds, so running out of bytes is expected.
    try {
        SetTiffTag(&tiff, {{18246, 3, 1, QByteArray(2, '\x01')}, {305, 2, 6, QByteArray("Hello\0", 6)}});
    } catch (const ExifEof &) {
    }
}

inline void RunExifOperations(const QByteArray &data) {
    ReadExifOperations(data);
    ThumbnailExifOperations(data);
    RefreshExifOperations(data);
}
