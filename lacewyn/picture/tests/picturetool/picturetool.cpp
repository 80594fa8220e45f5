// lacewyn-picturetool: the picture utilities from the command line, for tests and by hand.
//   convert IN OUT TYPE [--blue]        pixel type 8, 16, 32 or 64 (1, 2, 4 need the program)
//   rank IN OUT KIND R [INNER]           median, max, min, dilate, erode on the grey picture
//   resize IN OUT W H METHOD             ResampleWAInto with method 0..4
//   dib IN OUT.bmp [X Y W H | --fit W H] a rectangle, or the whole picture fitted into a box
//   packbits encode|decode IN OUT        PackBits of a file's bytes (decode: OUT's size first)
//   widths ITEM...                       a combo's drop width and a tool bar's hit tests
//   frame MODE IN OUT [...]              a transform frame over the picture (picturetool_frame.cpp)
//   sheet [...] PICTURE                  the stitch work settings sheet on the picture's chart: runs
//                                        lacewyn-picturetool-sheet beside this tool (it needs the program)
// Pictures are read by Qt as 24-bit colour; OUT is written as a BMP of the work area's own
// type (grey for 8 and 32 bits).
#include <lacewyn/picture/dialogs/control_metrics.h>
#include <lacewyn/picture/dib.h>
#include <lacewyn/picture/dib_to_wa.h>
#include <lacewyn/picture/rank_filters.h>
#include <lacewyn/picture/resample.h>
#include <lacewyn/picture/wa_convert.h>
#include <lacewyn/picture/wa_dib.h>
#include <platform/packbits/packbits.h>

#include "picturetool_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QToolBar>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using lacewyn::OwnedWorkArea;

int Usage() {
    std::fputs("usage: lacewyn-picturetool convert|rank|resize|dib|packbits|widths|frame|sheet ...\n",
               stderr);
    return 2;
}

OwnedWorkArea ReadPicture(const char *path) {
    const QImage image(QString::fromLocal8Bit(path));
    if (image.isNull())
        return nullptr;
    const lacewyn::CDib dib(image);
    return lacewyn::DIBToWA(dib.Packed());
}

bool WriteBytes(const char *path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<uint8_t> ReadBytes(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A BMP file: the 14-byte file header before the packed DIB.
bool WriteBmp(const char *path, const std::vector<uint8_t> &dib) {
    if (dib.empty())
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    const uint32_t bitsOffset = 14 + static_cast<uint32_t>(dib.size() - header.biSizeImage);
    const uint32_t fileSize = 14 + static_cast<uint32_t>(dib.size());
    std::vector<uint8_t> file = {'B', 'M'};
    for (uint32_t value : {fileSize, 0u, bitsOffset})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    file.insert(file.end(), dib.begin(), dib.end());
    return WriteBytes(path, file);
}

bool WritePicture(const char *path, const KvWA2000::WA &wa) {
    return WriteBmp(path, lacewyn::WARectToDIB(&wa, RECT{0, 0, wa.GetW(), wa.GetH()}));
}

int Convert(int argc, char **argv) {
    if (argc < 5)
        return Usage();
    OwnedWorkArea picture = ReadPicture(argv[2]);
    if (!picture)
        return 1;
    const bool blue = argc > 5 && std::strcmp(argv[5], "--blue") == 0;
    const OwnedWorkArea converted =
        lacewyn::ConvertWAType(std::atoi(argv[4]), picture.get(), {}, nullptr, nullptr, nullptr, blue);
    return converted && WritePicture(argv[3], *converted) ? 0 : 1;
}

int Rank(int argc, char **argv) {
    if (argc < 6)
        return Usage();
    static const std::map<std::string, lacewyn::RankKernel> kinds = {{"median", lacewyn::RankKernel::Median},
                                                                     {"max", lacewyn::RankKernel::Maximum},
                                                                     {"min", lacewyn::RankKernel::Minimum},
                                                                     {"dilate", lacewyn::RankKernel::Dilate},
                                                                     {"erode", lacewyn::RankKernel::Erode}};
    const auto kind = kinds.find(argv[4]);
    OwnedWorkArea picture = ReadPicture(argv[2]);
    if (kind == kinds.end() || !picture)
        return 1;
    OwnedWorkArea grey = lacewyn::ConvertWAType(8, picture.get(), {}, nullptr, nullptr, nullptr, false);
    const lacewyn::ResampleProgress goOn = [](int, int) { return 1; };
    const int radius = std::atoi(argv[5]);
    const int done = argc > 6
                         ? lacewyn::RankFilter2WA(grey.get(), std::atoi(argv[6]), kind->second, radius,
                                                  kind->second, goOn, nullptr, nullptr)
                         : lacewyn::RankFilterWA(grey.get(), radius, kind->second, goOn, nullptr, nullptr);
    return done && WritePicture(argv[3], *grey) ? 0 : 1;
}

int Resize(int argc, char **argv) {
    if (argc < 7)
        return Usage();
    OwnedWorkArea picture = ReadPicture(argv[2]);
    if (!picture)
        return 1;
    OwnedWorkArea out =
        lacewyn::NewWorkArea(picture->GetType(), std::atoi(argv[4]), std::atoi(argv[5]), nullptr);
    return out &&
                   lacewyn::ResampleWAInto(out.get(), picture.get(), std::atoi(argv[6]), {}, nullptr, nullptr,
                                           nullptr) &&
                   WritePicture(argv[3], *out)
               ? 0
               : 1;
}

int Dib(int argc, char **argv) {
    if (argc < 4)
        return Usage();
    OwnedWorkArea picture = ReadPicture(argv[2]);
    if (!picture)
        return 1;
    std::vector<uint8_t> dib;
    if (argc > 6 && std::strcmp(argv[4], "--fit") == 0)
        dib = lacewyn::WAToFittedDIB(picture.get(), SIZE{std::atoi(argv[5]), std::atoi(argv[6])});
    else if (argc > 7)
        dib = lacewyn::WARectToDIB(picture.get(), RECT{std::atoi(argv[4]), std::atoi(argv[5]),
                                                       std::atoi(argv[4]) + std::atoi(argv[6]),
                                                       std::atoi(argv[5]) + std::atoi(argv[7])});
    else
        dib = lacewyn::WARectToDIB(picture.get(), RECT{0, 0, picture->GetW(), picture->GetH()});
    return WriteBmp(argv[3], dib) ? 0 : 1;
}

int PackBits(int argc, char **argv) {
    if (argc < 5)
        return Usage();
    const std::vector<uint8_t> in = ReadBytes(argv[3]);
    std::vector<uint8_t> out;
    if (std::strcmp(argv[2], "encode") == 0) {
        out.resize(platform::PackBitsMaxEncodedSize(in.size()));
        out.resize(platform::PackBitsEncode(in, out));
        // The decoder needs the decoded size: it leads the file as 4 big-endian bytes.
        const uint32_t size = static_cast<uint32_t>(in.size());
        out.insert(out.begin(), {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                                 static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
        return WriteBytes(argv[4], out) ? 0 : 1;
    }
    if (in.size() < 4)
        return 1;
    const uint32_t size = uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | in[3];
    if (size > (1u << 28))
        return 1;
    out.resize(size);
    if (platform::PackBitsDecode(std::span(in).subspan(4), out).truncated) {
        std::fputs("truncated PackBits data\n", stderr);
        return 1;
    }
    return WriteBytes(argv[4], out) ? 0 : 1;
}

// Prints the drop width of a combo holding the items, then for each button of a tool bar with
// the items the index ToolbarHitTest finds at its centre.
int Widths(int argc, char **argv) {
    QComboBox combo;
    QToolBar bar;
    for (int i = 2; i < argc; ++i) {
        combo.addItem(QString::fromLocal8Bit(argv[i]));
        bar.addAction(QString::fromLocal8Bit(argv[i]));
    }
    bar.adjustSize();
    bar.show();
    std::printf("drop width %d\n", lacewyn::ComboDropWidth(combo, 0));
    for (int i = 0; i < static_cast<int>(bar.actions().size()); ++i) {
        const QPoint centre = bar.actionGeometry(bar.actions()[i]).center();
        std::printf("button %d at %d,%d hits %d\n", i, centre.x(), centre.y(),
                    lacewyn::ToolbarHitTest(bar, 0, argc - 2, centre.x(), centre.y()));
    }
    return 0;
}

// The sheet lives above this tool's libraries; its own tool beside this one shows it.
int Sheet(char **argv) {
    const QByteArray tool =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/lacewyn-picturetool-sheet")).toLocal8Bit();
    argv[1] = const_cast<char *>(tool.constData());
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "cannot run %s\n", tool.constData());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "convert")
        return Convert(argc, argv);
    if (command == "rank")
        return Rank(argc, argv);
    if (command == "resize")
        return Resize(argc, argv);
    if (command == "dib")
        return Dib(argc, argv);
    if (command == "packbits")
        return PackBits(argc, argv);
    if (command == "widths")
        return Widths(argc, argv);
    if (command == "sheet")
        return Sheet(argv);
    if (command == "frame") {
        const int answer = FrameCommand(argc, argv);
        return answer == 2 ? Usage() : answer;
    }
    return Usage();
}
