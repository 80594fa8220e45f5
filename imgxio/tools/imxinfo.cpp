// imxinfo [--image N] FILE: prints the Image Info fields of image N (from 0; the first without
// --image) as "Label=text" lines. imxinfo --show FILE: the Image Info dialog itself, asking for
// the image when the file holds several. Errors go to stderr with a non-zero exit.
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
    std::fprintf(stderr, "usage: imxinfo [--image N] FILE | --show FILE\n");
    return 2;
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
