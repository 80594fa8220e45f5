#pragma once
// How Qt's decoded formats meet the work-area types.
#include <kvwa/kvwa.h>

#include <QImage>
#include <QImageReader>

#include <optional>

namespace lacewyn::input {

// The type of the plain formats read without imgxio: 24-bit colour, 1 bit, 8-bit index or grey.
std::optional<int> PlainFormatType(QImage::Format format);

// The type the codec loader gives a decoded format, or none.
std::optional<int> CodecFormatType(QImage::Format format);

// The format a picture decodes into: the plug-in's answer when it gives one, else `decoded`
// (filled by reading the picture).
QImage::Format ProbeFormat(QImageReader &reader, QImage &decoded);

// Bits a pixel of a work-area type; 24 for colour and for unknown codes.
int TypeBitsPerPixel(int type);

// Files read through imgxio rather than Qt here: JPEG and PNG, whose converters stream rows into
// the sink (Qt would decode the whole picture first), and files declaring a picture larger than
// their data can hold, which imgxio refuses with its message. A JPEG or PNG file is known by its
// first bytes, before any Qt image plug-in is looked for, loaded and asked.
bool LeftToImgxio(QImageReader &reader);

// True when the file declares a picture larger than its data can describe (Qt would still fill
// the whole declared picture).
bool DeclaresMoreThanItsData(QImageReader &reader);

// A reader for one call: no orientation applied (the EXIF module owns it) and room for large scans.
void PrepareReader(QImageReader &reader);

} // namespace lacewyn::input
