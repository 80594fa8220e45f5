#pragma once
// The TIFF tag reader, a module beside the program (libtiff is mapped only once a TIFF's tags are
// read): what it exports and what the program looks it up by.
namespace lacewyn {

inline constexpr char kTiffTagsModule[] = "lacewyn_tiff_tags.so";
inline constexpr char kTiffDescriptionSymbol[] = "LacewynTiffDescription";

// Hands take the image description (tag 270) of the TIFF file at path while the file is open;
// answers whether the file has one. A file that is not a TIFF is no error to report.
using TiffDescriptionFunction = bool(const char *path, void (*take)(void *context, const char *text),
                                     void *context);

} // namespace lacewyn
