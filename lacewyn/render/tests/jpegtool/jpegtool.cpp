// Command-line front end of the codec and the PDF writer, for cross-checks with other tools:
//   lacewyn-jpegtool encode [-q Q] in.ppm|in.pgm out.jpg
//   lacewyn-jpegtool decode in.jpg out.ppm|out.pgm
//   lacewyn-jpegtool pdf out.pdf a.jpg...
#include "netpbm.h"
#include "picture_codec.h"

#include <pdfwriter/pdf_writer.h>
#include <pelcodo/coder.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>
#include <streams/oss_stream.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

// Answers 1 so that callers can report and leave in one statement; wrong usage answers 2 instead.
int Fail(const std::string &message) {
    std::fprintf(stderr, "lacewyn-jpegtool: %s\n", message.c_str());
    return 1;
}

int Encode(int quality, const char *input, const char *output) {
    // The input is read before the output is opened, so an unreadable picture does not truncate an
    // existing output file.
    const auto image = ReadNetpbm(input);
    if (!image)
        return Fail(std::string("cannot read ") + input);
    // unique_ptr skips its deleter for a null pointer, so a failed fopen does not lead to fclose
    // on null.
    FilePtr file(std::fopen(output, "wb"), std::fclose);
    if (!file)
        return Fail(std::string("cannot create ") + output);
    // Takes the raw pointer while file keeps ownership; being declared later, the sink is
    // destroyed before the file is closed.
    OSSStream sink(file.get());
    // The program's page settings: 2x1 luma, one DQT segment, 300 dpi.
    EncodePicture(sink, *image, {quality, true, true, 2, 300, 300});
    return 0;
}

int Decode(const char *input, const char *output) {
    const auto bytes = ReadWholeFile(input);
    if (!bytes)
        return Fail(std::string("cannot read ") + input);
    // A false result is reported as a write failure. Exceptions, such as one for an oversized
    // picture, pass through to main, which prints their text.
    return DecodePictureToFile(bytes->data(), bytes->size(), output)
               ? 0
               : Fail(std::string("cannot write ") + output);
}

int MakePdf(const char *output, int count, char **pages) {
    // The deleter discards the document on each early return, and also when an exception leaves
    // the loop.
    std::unique_ptr<PdfDocument, void (*)(PdfDocument *)> doc(PdfBeginDocument(8.27, 11.69),
                                                              PdfDiscardDocument);
    if (!doc)
        return Fail("out of memory");
    for (int i = 0; i < count; ++i) {
        const auto bytes = ReadWholeFile(pages[i]);
        if (!bytes)
            return Fail(std::string("cannot read ") + pages[i]);
        ISSStreamMem source(bytes->data(), bytes->size());
        unsigned width = 0, height = 0;
        bool colour = false;
        // The decoder is created just to read the size and colour from the header and is deleted
        // without decoding a row.
        Pelcodo::DeleteDecoder(
            Pelcodo::CreateDecoder(&source, &width, &height, &colour, nullptr, nullptr, nullptr));
        if (PdfAddJpegFile(doc.get(), width, height, static_cast<unsigned>(bytes->size()), pages[i],
                           colour) != 0)
            return Fail(std::string("cannot add ") + pages[i]);
    }
    PdfEndDocument(doc.get());
    FilePtr file(std::fopen(output, "wb"), std::fclose);
    if (!file)
        return Fail(std::string("cannot create ") + output);
    // release() ends the discarding by doc before the call, so the document is not discarded a
    // second time on the way out.
    if (PdfWriteToFile(doc.release(), file.get()) != 0)
        return Fail(std::string("cannot write ") + output);
    // Closing flushes buffered data, so an error such as a full disk may first appear here.
    // Releasing the pointer keeps the deleter from closing the file twice.
    return std::fclose(file.release()) == 0 ? 0 : Fail(std::string("cannot write ") + output);
}

int Usage() {
    std::fprintf(stderr, "usage: lacewyn-jpegtool encode [-q Q] in.ppm|in.pgm out.jpg\n"
                         "       lacewyn-jpegtool decode in.jpg out.ppm|out.pgm\n"
                         "       lacewyn-jpegtool pdf out.pdf a.jpg...\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    try {
        if (command == "encode") {
            int quality = 75;
            // Index of the input name: 2 without -q, 4 with it. "encode -q 90 in.ppm out.jpg" has
            // argc 6, which is 4 + 2.
            int at = 2;
            if (argc > 3 && std::strcmp(argv[2], "-q") == 0) {
                quality = std::atoi(argv[3]);
                at = 4;
            }
            return argc == at + 2 ? Encode(quality, argv[at], argv[at + 1]) : Usage();
        }
        if (command == "decode")
            return argc == 4 ? Decode(argv[2], argv[3]) : Usage();
        // The pages start at argv[3], so argc 4 means one page and the output name alone is
        // answered with the usage text.
        if (command == "pdf")
            return argc >= 4 ? MakePdf(argv[2], argc - 3, argv + 3) : Usage();
    } catch (const std::exception &e) {
        return Fail(e.what());
    }
    return Usage();
}
