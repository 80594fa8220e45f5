#pragma once
// The pages of one PDF being published: each page is drawn on a white A4 picture at 200 pixels
// per inch, encoded as JPEG into a private temporary folder and recorded in the PDF document,
// which is written once every page is there. The folder and its files go with the object.
#include <platform/win32/records.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

class QPainter;
class QTemporaryDir;
struct PdfDocument;

namespace lacewyn::publish {

// A failure the user is told of, with the program's text.
class PublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kPageWidth = 1654; // A4 at 200 pixels per inch
inline constexpr int kPageHeight = 2338;
// The drawing area: the page inset by min(width, height) / 15 on every side.
inline constexpr int kPageInset = std::min(kPageWidth, kPageHeight) / 15;
inline constexpr RECT kPageRect{0, 0, kPageWidth, kPageHeight};
inline constexpr RECT kDrawingArea{kPageInset, kPageInset, kPageWidth - kPageInset, kPageHeight - kPageInset};

using PageDrawing = std::function<void(QPainter &dc, const RECT &area)>;

// A white 1654 x 2338 RGB picture at the display's 96 dpi with draw run inside the drawing
// area under the 12-point "Arial" page font. Throws std::bad_alloc when it cannot be allocated.
QImage DrawPdfPage(const PageDrawing &draw);
// The same into page, whose memory is kept when it already is such a picture: a fresh page's
// memory costs a page fault on every 4 KiB of it.
void DrawPdfPage(const PageDrawing &draw, QImage &page);

// Encodes the picture as the program's page JPEG (quality 75, 2 x 1 luma, one quantisation
// segment, 300 dpi) into a new file; answers its length. Throws Pelcodo::Error on a write failure
// and PublishError when the file cannot be created.
unsigned EncodePageJpeg(const QImage &page, const std::filesystem::path &path);

class PdfPages {
public:
    // Makes the private folder (PublishError "Can't open TEMP folder!") and begins an A4 document.
    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // Draws and encodes the next page and adds it to the document; pages past the writer's limit
    // are left out. Throws PublishError, Pelcodo::Error and std::bad_alloc.
    void AddPage(const PageDrawing &draw);
    // Ends the document and writes it into file (binary); false when a page file or the write
    // failed. The document is gone afterwards in any case.
    bool WriteTo(std::FILE *file);

private:
    std::unique_ptr<QTemporaryDir> folder_;
    struct Discard {
        void operator()(PdfDocument *doc) const;
    };
    std::unique_ptr<PdfDocument, Discard> doc_;
    int pages_ = 0;
    QImage page_;            // drawn again for every page
    bool pageWhite_ = false; // page_ is white: the last page was coded whole
};

} // namespace lacewyn::publish
