#pragma once
#include "pdfwriter/pdf_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct PdfPage {
    std::vector<unsigned char> data;         // owned copy when added from memory
    const unsigned char *borrowed = nullptr; // the caller's bytes while the page is written at once
    std::filesystem::path path;              // else the file read at write time
    std::uint32_t length = 0, width = 0, height = 0;
    int pageObject = 0;
    std::string imageHeader; // the image object up to its data
    std::string pageText;    // the end of the image object and the page's other objects
};

struct PdfDocument {
    std::vector<PdfPage> pages;
    std::string header;
    std::string tail;
    std::vector<std::string> xref;
    std::int64_t pageWidth = 0, pageHeight = 0;
    int nextObject = 2;
    std::int64_t offset = 0;
    int imageCounter = 0;
    bool ended = false;
    bool headerWritten = false;
    std::size_t pagesWritten = 0; // the first pages, already written to the file
    bool writeFailed = false;
};

// Adds a page whose bytes stay the caller's (PdfPage::borrowed); answers as PdfAddJpegMemory.
int PdfAddBorrowedJpeg(PdfDocument *doc, unsigned width, unsigned height, unsigned length,
                       const unsigned char *data, bool colour);
