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

// Adds a page like PdfAddJpegMemory and writes it to file at once, after whatever the document
// has not yet written (its header first), so the bytes need not outlive the call and no page is
// held; PdfWriteToFile into the same file writes the rest. Answers 1 when the page is refused
// (nothing is written) or a write fails (then PdfWriteToFile answers 1 as well).
int PdfWriteJpegPage(PdfDocument *doc, std::FILE *file, unsigned width, unsigned height, unsigned length,
                     const void *data, bool colour);

// Builds the page tree, cross-reference table and trailer; answers the file size (0 for null).
unsigned PdfEndDocument(PdfDocument *doc);

// Writes the whole file, or what PdfWriteJpegPage left of it, to a stream opened in binary mode
// and frees the document in any case. Answers 1 when file is null, a page file is missing or not
// its recorded length, or a write (also an earlier one of PdfWriteJpegPage) failed.
int PdfWriteToFile(PdfDocument *doc, std::FILE *file);

// Copies the whole file into buffer and frees the document in any case; answers 1 when buffer
// is null, *length is smaller than the file, a page file cannot be read or pages were written.
int PdfCopyToBuffer(PdfDocument *doc, void *buffer, unsigned *length);

// Frees a document without writing it.
void PdfDiscardDocument(PdfDocument *doc);

// Fills one cross-reference slot (object -1: the next object number); kind 'n' or 'f'.
void PdfSetXrefEntry(PdfDocument *doc, int object, int offset, char kind);
