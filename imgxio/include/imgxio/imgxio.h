#pragma once
// imgxio: reads and writes picture files through converter plug-ins listed in CONVERT.INI.
// Callers hand a sink (reads) or a source (writes) and optionally a progress object; the flat
// entry points answer non-zero for success and report failures themselves.
#include <imgxio/convert.h>
#include <imgxio/export.h>

#include <platform/win32/records.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// A caller's sink for a read. Rows are numbered from the bottom row (0). Every operation from
// SetSize on takes two reserved leading arguments that callers pass as 0.
class IMGXIO_API CAbstractReadWA {
public:
    CAbstractReadWA();
    CAbstractReadWA(const CAbstractReadWA &);
    CAbstractReadWA &operator=(const CAbstractReadWA &);
    virtual ~CAbstractReadWA();
    virtual int Reserved1(int);
    virtual int Reserved2(int, int);
    // Non-zero refuses the picture.
    virtual int SetSize(int, int, int width, int height) = 0;
    virtual int SetFormat(int, int, int format) = 0;
    // Entries of four bytes: red, green, blue, 0.
    virtual int SetPalette(int, int, const uint8_t *entries, int count) = 0;
    virtual int SetResolution(int, int, int xDpi, int yDpi) = 0;
    virtual int PutRow(int, int, int row, const uint8_t *data) = 0;
    virtual int PutAlphaRow(int, int, int row, const uint8_t *data) = 0;
    virtual int SetAlpha(int, int, int hasAlpha) = 0;
    virtual int Reserved10(int, int, int, int, int);
};

// A caller's source for a write; imgxio does not look at the answers.
class IMGXIO_API CAbstractWriteWA {
public:
    CAbstractWriteWA();
    CAbstractWriteWA(const CAbstractWriteWA &);
    CAbstractWriteWA &operator=(const CAbstractWriteWA &);
    virtual ~CAbstractWriteWA();
    virtual int Reserved1(int *value) const;
    virtual int Reserved2(int, int *value) const;
    virtual int GetSize(int, int, int *width, int *height) const = 0;
    virtual int GetFormat(int, int, int *format) const = 0;
    // Room for 256 entries of four bytes: red, green, blue, 0.
    virtual int GetPalette(int, int, uint8_t *entries) const = 0;
    virtual int GetResolution(int, int, int *xDpi, int *yDpi) const = 0;
    virtual int GetRow(int, int, int row, uint8_t *buffer) const = 0;
    virtual int GetAlphaRow(int, int, int row, uint8_t *buffer) const = 0;
    virtual int HasAlpha(int, int) const = 0;
    virtual int Reserved10(int, int, int, int, int) const;
};

// Told about every row; Step answering 0 cancels.
class IMGXIO_API CProgress {
public:
    CProgress();
    CProgress(const CProgress &);
    CProgress &operator=(const CProgress &);
    virtual ~CProgress();
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual int Step(int done, int total) = 0;
};

// How imgxio shows a failure: the owner window (may be null), the code and the text. The
// default shows a "Converter Error" box on the owner when there is one; cancellations (code 12)
// never reach it. Replaceable so tests and tools capture the text; null restores the default.
using ConverterErrorReporter = std::function<void(QWidget *owner, int code, const std::string &text)>;
IMGXIO_API void ImExp_SetErrorReporter(ConverterErrorReporter reporter);

extern "C" {
// Reads of a file into a sink (`accepted`: set of ImExpFormat codes). The last two arguments go
// unchanged to the reader. 1 when the whole picture went into the sink.
IMGXIO_API int ImExp_ReadFile(CAbstractReadWA *sink, QWidget *owner, const char *fileName, int accepted,
                              CProgress *progress, char **passThrough, int passThroughValue);
IMGXIO_API int ImExp_ReadFileW(CAbstractReadWA *sink, QWidget *owner, const wchar_t *fileName, int accepted,
                               CProgress *progress, char **passThrough, int passThroughValue);
// The picture shrunk to fit `box`, as 24-bit rows.
IMGXIO_API int ImExp_ReadThumb(CAbstractReadWA *sink, QWidget *owner, const char *fileName, const RECT *box);
IMGXIO_API int ImExp_ReadThumbW(CAbstractReadWA *sink, QWidget *owner, const wchar_t *fileName,
                                const RECT *box);

// 1 when some reader takes the file; `formatName` (room for 128 chars, may be null) names a
// preferred converter on entry and receives the chosen one's description.
IMGXIO_API int FindReader(const char *fileName, char *formatName);

// Writes the source's picture through a writer chosen by the name's extension; the target is
// replaced only once the whole picture is written.
IMGXIO_API int ImExp_WriteFile(const CAbstractWriteWA *source, QWidget *owner, const char *fileName,
                               int *resultSlot, CProgress *progress, char **passThrough,
                               int passThroughValue);
IMGXIO_API int ImExp_WriteFileW(const CAbstractWriteWA *source, QWidget *owner, const wchar_t *fileName,
                                int *resultSlot, CProgress *progress, char **passThrough,
                                int passThroughValue);
IMGXIO_API int FindWriter(const CAbstractWriteWA *source, const char *fileName);

// Format lists for file dialogs: entries "filter\0mask\0". A null buffer or size 0 measures
// (characters needed, final zero included); otherwise the number of whole entries written.
IMGXIO_API int ImExp_FillReadFormatsInfo(char *buffer, unsigned size);
IMGXIO_API int ImExp_FillReadFormatsInfoW(wchar_t *buffer, unsigned size);
IMGXIO_API int ImExp_FillSaveFormatsInfo(char *buffer, unsigned size);
IMGXIO_API int ImExp_FillSaveFormatsInfoW(wchar_t *buffer, unsigned size);
IMGXIO_API int ImExp_FillSaveFormatsInfoEx(char *buffer, unsigned size, int format);
IMGXIO_API int ImExp_FillSaveFormatsInfoExW(wchar_t *buffer, unsigned size, int format);

// Save dialog over the writers that take `format`; `path` (260 chars) proposes and receives the name.
IMGXIO_API int ImExp_SelectFileToWrite(QWidget *owner, int format, char *path);
IMGXIO_API int ImExp_SelectFileToWriteW(QWidget *owner, int format, wchar_t *path);
IMGXIO_API int ImExp_SelectFileAndWrite(const CAbstractWriteWA *source, QWidget *owner, char *path,
                                        int *resultSlot, CProgress *progress, char **passThrough,
                                        int passThroughValue);
IMGXIO_API int ImExp_SelectFileAndWriteW(const CAbstractWriteWA *source, QWidget *owner, wchar_t *path,
                                         int *resultSlot, CProgress *progress, char **passThrough,
                                         int passThroughValue);

// The "Converter Setup" dialog; 1 when it was shown, 0 when it could not be or is already open.
IMGXIO_API int ImExp_ConfigureConverters(QWidget *owner);

// Shows the message for `code`; codes of 16 and more are texted by `converter` (a loaded
// converter's dlopen handle) when given, else as a general conversion error.
IMGXIO_API void ReportConverterError(QWidget *owner, int code, const char *fileName, void *converter);

// Describes the first image of a file into `info` (a ConvImageInfo), whatever `image` says; shows
// nothing. The title is UTF-8 in the narrow form and UTF-16 (63 units at most) in the wide one.
IMGXIO_API int ImExp_GetFileInfo(void *info, char *fileName, int image);
IMGXIO_API int ImExp_GetFileInfoW(void *info, const wchar_t *fileName, int image);
// The Image Info dialog for image `image` (from 0); a negative one asks which image first. 1 when
// the dialog was shown.
IMGXIO_API int ImExp_ShowFileInfo(QWidget *owner, char *fileName, int image);
IMGXIO_API int ImExp_ShowFileInfoW(QWidget *owner, const wchar_t *fileName, int image);

// The open dialog over the readers, with the Info and Browse buttons; `fileName` (260 chars, 520
// wide) gives the first name and receives the chosen path. 1 when a file was chosen; a path that
// does not fit is refused (code 6). The narrow form remembers the folder without its final "/",
// the wide one with it.
IMGXIO_API int ImExp_SelectFileToRead(QWidget *owner, char *fileName);
IMGXIO_API int ImExp_SelectFileToReadW(QWidget *owner, wchar_t *fileName);
// The same dialog without the buttons (the wide form, of the same name, follows below).
IMGXIO_API int ImExp_SelectFileToReadNoTemplate(QWidget *owner, char *fileName);
// Chooses a file, then reads it into the sink as ImExp_ReadFile does.
IMGXIO_API int ImExp_SelectFileAndRead(CAbstractReadWA *sink, QWidget *owner, char *fileName, int accepted,
                                       CProgress *progress, char **passThrough, int passThroughValue);
IMGXIO_API int ImExp_SelectFileAndReadW(CAbstractReadWA *sink, QWidget *owner, wchar_t *fileName,
                                        int accepted, CProgress *progress, char **passThrough,
                                        int passThroughValue);
}

// The wide form of the plain open dialog; C++ linkage lets both forms share the name.
IMGXIO_API int ImExp_SelectFileToReadNoTemplate(QWidget *owner, wchar_t *fileName);

namespace imgxio {

// One field of the Image Info dialog: its control number, label and text.
struct ImageInfoField {
    int id;
    std::string label;
    std::string text;
};
// The dialog's fields for a description; "Images" stays empty below two images.
IMGXIO_API std::vector<ImageInfoField> ImageInfoFields(const ConvImageInfo &info);
// "16,777,216" for 24 bits; depths above 24 other than 32 as "48 bits per pixel".
IMGXIO_API std::string ColourCountText(unsigned bits);
// Describes image `image` of the file (the first when it is out of range) without showing
// anything; false when the file cannot be described.
IMGXIO_API bool DescribeImage(const char *fileName, int image, ConvImageInfo *info);

} // namespace imgxio
