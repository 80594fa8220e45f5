// exifdump: the EXIF module and the further picture-file routines from the command line.
//   exifdump FILE                      display names with texts, then GPS and flash
//   exifdump --thumb FILE OUT.bmp      the embedded thumbnail fitted into 160 × 120
//   exifdump --resave SRC OUT          SRC as a JPEG at quality 90, its EXIF block carried over
//   exifdump --rating N FILE           sets the rating of a JPEG or TIFF
//   exifdump --tiff-tag TAG TEXT FILE  sets an ASCII entry of a TIFF's IFD0
//   exifdump --copy-exif SRC DST.tif   copies SRC's EXIF directory into DST
//   exifdump --info FILE               width, height and bits per pixel
//   exifdump --open                    the open dialog, then reads the chosen picture
//   exifdump --helpers ext PATH LIST | encoder MIME | count TYPE LENGTH | value TYPE HEX | formats
#include "dib_image.h"
#include "qimage_source.h"

#include "testing/test_appcontext.h"
#include <lacewyn/appcontext.h>
#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/exif/exif_tags.h>
#include <lacewyn/input/exif/exif_thumbnail.h>
#include <lacewyn/input/exif/exif_writer.h>
#include <lacewyn/input/picture_file_extras.h>
#include <lacewyn/input/sinks.h>

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Returns the exit code, so a caller can report and leave in one statement. Messages go to stderr
// and keep the printed results on stdout apart.
int Fail(const char *what) {
    std::fprintf(stderr, "exifdump: %s\n", what);
    return 1;
}

// Prints three groups in a fixed order: tags, position, flash. Only a file that cannot be opened
// for its tags makes the command fail through Fail; a missing position or flash entry does not.
int Dump(const QString &path) {
    QStringList values;
    if (ReadExifTags(path, {}, &values) < 0)
        return Fail("cannot open the file");
    QStringList names;
    GetExifTagNames(&names);
    // Names and values are matched by index, and the loop stops at the shorter list so neither is
    // read past its end. Empty values are skipped.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        if (!values[i].isEmpty())
            std::printf("%s=%s\n", qUtf8Printable(names[i]), qUtf8Printable(values[i]));
    int north = 0, east = 0;
    double latitude = -1, longitude = -1;
    // The hemisphere arrives as a flag beside the number and is turned into a sign: latitude 33.5
    // with north 0 prints as -33.50000000. Nothing is printed when there is no position.
    if (GetExifGpsPosition(path, &north, &latitude, &east, &longitude))
        std::printf("GPSLatitude=%.8f\nGPSLongitude=%.8f\n", north ? latitude : -latitude,
                    east ? longitude : -longitude);
    try {
        CFileReader reader(path);
        int fired = 0;
        const int kind = GetExifFileKind(reader);
        // Kind 2 has its EXIF block inside a JPEG segment, which must be found and sought first;
        // kind 1 is read as a directory directly. Any other kind leaves fired at 0.
        if (kind == 2) {
            const std::uint64_t segment = FindJpegExifSegment(reader);
            // An offset of 0 means no EXIF segment was found.
            if (segment != 0) {
                reader.Seek(segment);
                fired = IsFlashFiredInBlock(reader);
            }
        } else if (kind == 1) {
            fired = IsFlashFiredInDirectory(reader);
        }
        std::printf("FlashFired=%d\n", fired);
    } catch (const ExifEof &) {
        // Data that ends too early counts as no flash, so a truncated file still gets its line and
        // the dump still succeeds.
        std::printf("FlashFired=0\n");
    }
    return 0;
}

int Thumb(const QString &path, const QString &out) {
    // Goes in as the limit for the thumbnail and is printed at the end as its size, which is why
    // it is passed by address.
    QSize box(160, 120);
    int width = 0, height = 0, makerNote = 0;
    // Lower-casing lets PHOTO.JPG match as well. The suffix alone picks the reader; the content is
    // not looked at here.
    const QString suffix = QFileInfo(path).suffix().toLower();
    auto dib = suffix == u"jpg" ? GetJpegExifThumbnail(path, &box, &width, &height, &makerNote)
                                : GetTiffExifThumbnail(path, &box, &width, &height, &makerNote);
    if (!dib)
        return Fail("no thumbnail");
    const auto packed = dib->Packed();
    // The packed DIB has no file header, so DibImage puts one in front and lets Qt's BMP reader
    // decode it. A DIB it cannot read comes back as a null image, which is caught below.
    const QImage image = lacewyn::twaintool::DibImage(
        QByteArray(reinterpret_cast<const char *>(packed.data()), static_cast<qsizetype>(packed.size())));
    // The format is named outright, so the output is a BMP whatever extension the target has.
    if (image.isNull() || !image.save(out, "BMP"))
        return Fail("cannot write the thumbnail");
    std::printf("thumbnail=%dx%d picture=%dx%d makernote=%d\n", box.width(), box.height(), width, height,
                makerNote);
    return 0;
}

int Resave(const QString &source, const QString &target) {
    QImageReader reader(source);
    const QImage image = reader.read();
    if (image.isNull())
        return Fail("cannot read the source picture");
    const lacewyn::exiftool::QImageSource picture(image);
    // The source is used twice: its decoded pixels through picture, and its path again as the
    // place the EXIF block is taken from.
    return SaveJpegFile(&picture, target, source, 0, 90) ? 0 : Fail("cannot write the JPEG");
}

// The helper's own name is args[0], so a size of 3 means two real arguments. A missing name reads
// as an empty string, and a wrong count falls through to the same error as an unknown name.
int Helpers(const QStringList &args) {
    const QString what = args.value(0);
    if (what == u"ext" && args.size() == 3) {
        std::printf("%d\n", HasListedExtension(args[1], args[2]) ? 1 : 0);
    } else if (what == u"encoder" && args.size() == 2) {
        QString classId;
        const int index = FindImageEncoder(args[1], &classId);
        std::printf("%d %s\n", index, qUtf8Printable(classId));
    } else if (what == u"count" && args.size() == 3) {
        // toUInt gives 0 for text that is not a number, and the cast keeps the low 16 bits of the
        // type, so 65537 becomes 1.
        std::printf("%u\n",
                    PropertyItemCount(static_cast<std::uint16_t>(args[1].toUInt()), args[2].toUInt()));
    } else if (what == u"value" && args.size() == 3) {
        // The hex text also sets the length: 0100 becomes the two bytes 01 and 00, and 2 is passed
        // as the size.
        const QByteArray bytes = QByteArray::fromHex(args[2].toLatin1());
        std::printf("%u\n", PropertyItemValue(static_cast<std::uint16_t>(args[1].toUInt()), bytes.constData(),
                                              static_cast<std::uint32_t>(bytes.size())));
    } else if (what == u"formats") {
        // No buffer is passed; only the returned numbers are of interest.
        const int read = FillReadFormatsInfo(nullptr, 0), save = FillSaveFormatsInfo(nullptr, 0);
        const int saveJpeg = FillSaveFormatsInfoEx(nullptr, 0, 16);
        std::printf("read=%d save=%d save24=%d\n", read, save, saveJpeg);
    } else {
        return Fail("unknown helper");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // Only the open dialog needs a display; every other form runs where there is none.
    const bool dialog = argc > 1 && std::string_view(argv[1]) == "--open";
    const std::unique_ptr<QCoreApplication> app =
        dialog ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Declared after the application and before the scope, so the scope ends first, then the
    // context, then the application.
    lacewyn::TestAppContext context;
    lacewyn::ScopedApp scoped(context);
    const QString form = args.value(0);
    // A single argument that does not start with two dashes is a file to dump. With no arguments
    // form is empty, but the size test fails and control reaches the usage text.
    if (args.size() == 1 && !form.startsWith(u"--"))
        return Dump(form);
    // The counts here and below include the form itself. A known form with the wrong number of
    // arguments matches nothing and also ends at the usage text.
    if (form == u"--thumb" && args.size() == 3)
        return Thumb(args[1], args[2]);
    if (form == u"--resave" && args.size() == 3)
        return Resave(args[1], args[2]);
    if (form == u"--rating" && args.size() == 3)
        return WritePictureRating(args[2], static_cast<uint16_t>(args[1].toUInt())) ? 0
                                                                                    : Fail("rating not set");
    if (form == u"--tiff-tag" && args.size() == 4)
        return SetTiffAsciiTag(args[3], static_cast<std::uint16_t>(args[1].toUInt()), args[2])
                   ? 0
                   : Fail("tag not set");
    // The order is swapped here too: the call takes the destination before the source.
    if (form == u"--copy-exif" && args.size() == 3)
        return CopyExifToTiff(args[2], args[1]) ? 0 : Fail("EXIF not copied");
    if (form == u"--info" && args.size() == 2) {
        int width = 0, height = 0, bits = 0;
        if (!GetImageFileInfo(&width, &height, &bits, args[1], 0))
            return Fail("no file information");
        std::printf("%dx%d %d bpp\n", width, height, bits);
        return 0;
    }
    if (form == u"--open") {
        CReadFileWA sink;
        QString path;
        // A true result is not enough: the sink must also hold a picture, since its size is read
        // through that pointer below.
        if (!OpenAndReadImageFile(&sink, nullptr, path, 16, nullptr, nullptr, 0) || !sink.Picture())
            return Fail("nothing read");
        std::printf("read %s %dx%d\n", qUtf8Printable(path), sink.Picture()->GetW(), sink.Picture()->GetH());
        return 0;
    }
    // Drops the form, so the helper's name becomes the first argument.
    if (form == u"--helpers")
        return Helpers(args.mid(1));
    return Fail("usage: exifdump FILE | --thumb FILE OUT.bmp | --resave SRC OUT | --rating N FILE | "
                "--tiff-tag TAG TEXT FILE | --copy-exif SRC DST.tif | --info FILE | --open | --helpers ...");
}
