// lacewyn-depthtool: the colour-depth conversion, the octree palette, the tool conversions and
// the colour-correction record from the command line.
//   depth IN.ppm OUT.bmp BITS [--dither] [--fixed]
//   palette IN.ppm N
//   tool INI CACHE NAME IN.ppm OUT.ppm      NAME: 1, 24, 4p, 8g or 8p (ConvertTo<NAME>)
//   record OUT
#include "bmp_writer.h"

#include <lacewyn/document/depth/colour_correction.h>
#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/depth/depth_rows.h>
#include <lacewyn/document/depth/tool_conversion.h>
#include <platform/archive/archive.h>

#include <kvapi.h>
#include <ppm_io.h>
#include <test_host.h>
#include <testing/test_appcontext.h>

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

// Answers 2, so that a script can tell a wrong command line from an operation that failed with 1.
int Usage() {
    std::fputs("usage: lacewyn-depthtool depth IN.ppm OUT.bmp BITS [--dither] [--fixed]\n"
               "       lacewyn-depthtool palette IN.ppm N\n"
               "       lacewyn-depthtool tool INI CACHE NAME IN.ppm OUT.ppm\n"
               "       lacewyn-depthtool record OUT\n",
               stderr);
    return 2;
}

// Reports a read failure itself, path first, so callers just test for null and exit with 1.
Ptr<WA> ReadPicture(const char *path) {
    std::string error;
    Ptr<WA> picture = kvapi::tools::ReadPpm(path, &error);
    if (!picture)
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return picture;
}

// A 24-bit copy of any work area, for the PPM writer.
Ptr<WA> AsColour(WA &wa) {
    // A picture that is already 24-bit comes back as the same object, so the result may share its
    // pixels with the argument.
    if (wa.GetType() == WA_RGB)
        return &wa;
    Ptr<WA> colour = new WA(WA_RGB, wa.GetW(), wa.GetH(), nullptr, false);
    // The unpacker needs the palette for indexed types; a type without entries passes an empty
    // vector.
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(wa.GetPaletteSize()));
    if (!palette.empty())
        wa.GetPaletteEntries(0, static_cast<unsigned short>(palette.size()), palette.data());
    const auto reader = wa.GetReadAccess();
    const auto writer = colour->GetAccess();
    for (int y = 0; y < wa.GetH(); ++y)
        lacewyn::UnpackRowToBgr(wa.GetType(), reader->GetReadRow(y), wa.GetW(), palette,
                                writer->GetWriteRow(y));
    return colour;
}

int Depth(int argc, char **argv) {
    if (argc < 5)
        return Usage();
    bool dither = false, optimised = true;
    // Options are checked before the picture is read, so a misspelt one ends with the usage text
    // and no output. The length test above guarantees argv[2] to argv[4].
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dither") == 0)
            dither = true;
        else if (std::strcmp(argv[i], "--fixed") == 0)
            optimised = false;
        else
            return Usage();
    }
    const Ptr<WA> picture = ReadPicture(argv[2]);
    if (!picture)
        return 1;
    // The answer is a bare pointer carrying one reference that belongs to this function. Text that
    // is not a number reaches the conversion as 0 bits, because atoi reports no error.
    WA *converted =
        lacewyn::ConvertWADepth(picture.get(), std::atoi(argv[4]), dither, optimised, nullptr, nullptr);
    if (!converted) {
        std::fputs("conversion failed\n", stderr);
        return 1;
    }
    const bool written = depthtool::WriteBmp(argv[3], *converted);
    // Released before the result is examined, so the failed and the successful write both give the
    // reference back.
    converted->Release();
    if (!written)
        std::fprintf(stderr, "%s: cannot write\n", argv[3]);
    return written ? 0 : 1;
}

int Palette(int argc, char **argv) {
    if (argc != 4)
        return Usage();
    const Ptr<WA> picture = ReadPicture(argv[2]);
    if (!picture)
        return 1;
    KDLOGPALETTE palette;
    // A colour count the octree refuses arrives as an exception; it is turned into a message and
    // exit code 1 here, since nothing further up catches it.
    try {
        lacewyn::OctreePaletteOfWA(picture.get(), std::atoi(argv[3]), palette);
    } catch (const std::invalid_argument &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // One line per entry: index, red, green, blue. The count is the palette's own, which may be
    // lower than the number asked for.
    for (int i = 0; i < palette.palNumEntries; ++i) {
        const PALETTEENTRY &e = palette.palPalEntry[i];
        std::printf("%d %d %d %d\n", i, e.peRed, e.peGreen, e.peBlue);
    }
    return 0;
}

int Tool(int argc, char **argv) {
    if (argc != 7)
        return Usage();
    using Convert = void (*)(WA *, WA **);
    // The names are compared whole, and one that is not listed leaves convert null, which leads to
    // the usage text before any file is opened.
    const std::pair<const char *, Convert> entries[] = {{"1", lacewyn::ConvertTo1},
                                                        {"24", lacewyn::ConvertTo24},
                                                        {"4p", lacewyn::ConvertTo4p},
                                                        {"8g", lacewyn::ConvertTo8g},
                                                        {"8p", lacewyn::ConvertTo8p}};
    Convert convert = nullptr;
    for (const auto &[name, entry] : entries)
        if (std::strcmp(argv[4], name) == 0)
            convert = entry;
    if (!convert)
        return Usage();
    const Ptr<WA> picture = ReadPicture(argv[5]);
    if (!picture)
        return 1;
    // The host takes the INI path and the cache path from the command line and has to be
    // initialised before its site is used.
    kvapi::testing::TestHost host(argv[2], argv[3]);
    if (!host.Init()) {
        std::fputs("the tool host could not be set up\n", stderr);
        return 1;
    }
    lacewyn::TestAppContext app;
    // The entry points take no site; they find it through the current application. The scope and
    // the site must therefore both be in place before convert runs.
    const lacewyn::ScopedApp scope(app);
    app.SetToolSite(host.Site());
    WA *output = nullptr;
    convert(picture.get(), &output);
    // The smart pointer takes its own reference first, and then the one handed out through output
    // is given back. In the opposite order the picture could be destroyed in between.
    const Ptr<WA> result = output;
    output->Release();
    if (result.get() == picture.get()) // nothing converted: say why, as the host would
        VXErrorCode(host.Site(), 49, "depthtool.cpp", __LINE__, 1);
    // Printing the error state fills the host's message boxes, whose texts are then echoed to
    // standard output. A picture that came back unconverted is still written below and still ends
    // in exit code 0.
    VXPrintErrorState(host.Site());
    for (const auto &box : host.Boxes())
        std::printf("%s\n", box.text.c_str());
    std::string error;
    if (!kvapi::tools::WritePpm(argv[6], *AsColour(*result), &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[6], error.c_str());
        return 1;
    }
    return 0;
}

int Record(int argc, char **argv) {
    if (argc != 3)
        return Usage();
    // QSaveFile writes to a temporary file and replaces the target on commit, so an early return
    // leaves an existing file as it was.
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    lacewyn::Archive archive(file, lacewyn::Archive::Store);
    // A default record makes the output a fixed reference: the class tag followed by five zero
    // integers.
    lacewyn::CColorCorrection record;
    lacewyn::WriteColorCorrection(archive, record);
    return file.commit() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    const QCoreApplication application(argc, argv);
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "depth")
        return Depth(argc, argv);
    if (command == "palette")
        return Palette(argc, argv);
    if (command == "tool")
        return Tool(argc, argv);
    if (command == "record")
        return Record(argc, argv);
    // An unknown command ends like a missing one, with the usage text and exit code 2.
    return Usage();
}
