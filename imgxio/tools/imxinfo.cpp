// imxinfo [--image N] FILE: prints the Image Info fields of image N (from 0; the first without
// --image) as "Label=text" lines. imxinfo --show FILE: the Image Info dialog itself, asking for
// the image when the file holds several. imxinfo --open: imgxio's open dialog with Info and
// Browse, then reads the chosen picture and prints its path and size; --open-class does the same
// through CKVFileOpenDlg without reading. Errors go to stderr with a non-zero exit.
#include <imgxio/file_open_dialog.h>
#include <imgxio/imgxio.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: imxinfo [--image N] FILE | --show FILE | --open | --open-class\n");
    return 2;
}

// Takes a read's size and lets the rows pass.
class SizeSink : public CAbstractReadWA {
public:
    int SetSize(int, int, int w, int h) override {
        width = w, height = h;
        return 0;
    }
    int SetFormat(int, int, int) override { return 0; }
    int SetPalette(int, int, const uint8_t *, int) override { return 0; }
    int SetResolution(int, int, int, int) override { return 0; }
    int PutRow(int, int, int, const uint8_t *) override { return 0; }
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }
    int width = 0, height = 0;
};

int OpenAndRead() {
    char path[260] = "";
    SizeSink sink;
    if (!ImExp_SelectFileAndRead(&sink, nullptr, path, kImExpAllFormats, nullptr, nullptr, 0))
        return 1;
    std::printf("File=%s\nSize=%d X %d\n", path, sink.width, sink.height);
    return 0;
}

int OpenWithClass() {
    CKVFileOpenDlg dialog(1, nullptr, "", 0, nullptr, nullptr);
    if (dialog.DoModal() != 1)
        return 1;
    std::printf("File=%s\n", dialog.GetPathName().toUtf8().constData());
    return 0;
}

int PrintInfo(char *file, int image) {
    ConvImageInfo info{};
    const bool described =
        image == 0 ? ImExp_GetFileInfo(&info, file, 0) != 0 : imgxio::DescribeImage(file, image, &info);
    if (!described) {
        std::fprintf(stderr, "imxinfo: cannot describe %s\n", file);
        return 1;
    }
    for (const imgxio::ImageInfoField &field : imgxio::ImageInfoFields(info))
        std::printf("%s=%s\n", field.label.c_str(), field.text.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("lacewyn.plugins.info=false"));
    ImExp_SetErrorReporter([](QWidget *, int code, const std::string &text) {
        std::fprintf(stderr, "imxinfo: %s (code %d)\n", text.c_str(), code);
    });
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0) {
        QApplication app(argc, argv);
        return ImExp_ShowFileInfo(nullptr, argv[2], -1) ? 0 : 1;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--open") == 0 || std::strcmp(argv[1], "--open-class") == 0)) {
        QApplication app(argc, argv);
        return std::strcmp(argv[1], "--open") == 0 ? OpenAndRead() : OpenWithClass();
    }
    if (argc == 2 && argv[1][0] != '-')
        return PrintInfo(argv[1], 0);
    if (argc == 4 && std::strcmp(argv[1], "--image") == 0) {
        char *end = nullptr;
        const long image = std::strtol(argv[2], &end, 10);
        if (*end || image < 0 || image > 65535)
            return Usage();
        return PrintInfo(argv[3], static_cast<int>(image));
    }
    return Usage();
}
