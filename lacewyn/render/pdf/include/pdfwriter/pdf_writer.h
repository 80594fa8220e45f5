#pragma once
// Writer of PDF 1.3 files that show one JPEG image per page, scaled to fit and centred.
// The operations answer 0 for success and 1 for failure.
#include <cstdio>
#include <filesystem>

struct PdfDocument;

inline constexpr int kPdfMaxPages = 256;

// Page size in inches; sets LC_NUMERIC to "C" for the rest of the process. Null when memory fails.
PdfDocument *PdfBeginDocument(double widthInches, double heightInches);

// Records a page whose JPEG stays in the file until the document is written; the file must
// then still hold exactly length bytes. colour: three-component JPEG, else grey.
int PdfAddJpegFile(PdfDocument *doc, unsigned width, unsigned height, unsigned length,
                   const std::filesystem::path &path, bool colour);

// Like PdfAddJpegFile with a copy of the bytes taken at once.
int PdfAddJpegMemory(PdfDocument *doc, unsigned width, unsigned height, unsigned length, const void *data,
                     bool colour);

// Builds the page tree, cross-reference table and trailer; answers the file size (0 for null).
unsigned PdfEndDocument(PdfDocument *doc);

// Writes the whole file to a stream opened in binary mode and frees the document in any case.
// Answers 1 when file is null, a page file is missing or not its recorded length, or a write fails.
int PdfWriteToFile(PdfDocument *doc, std::FILE *file);

// Copies the whole file into buffer and frees the document in any case; answers 1 when buffer
// is null, *length is smaller than the file or a page file cannot be read.
int PdfCopyToBuffer(PdfDocument *doc, void *buffer, unsigned *length);

// Frees a document without writing it.
void PdfDiscardDocument(PdfDocument *doc);

// Fills one cross-reference slot (object -1: the next object number); kind 'n' or 'f'.
void PdfSetXrefEntry(PdfDocument *doc, int object, int offset, char kind);
