// imxcopy IN OUT: reads IN through imgxio and writes OUT through imgxio; an OUT ending ".ppm"
// is written here as binary P6 from a 24-bit read. Errors go to stderr with a non-zero exit;
// nothing else does (the log of loaded plug-ins stays off).
#include "memory_picture.h"

#include <imgxio/imgxio.h>

#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <string>

namespace {

bool EndsWithPpm(const std::string &name) {
    return name.size() >= 4 && QString::fromStdString(name.substr(name.size() - 4)).toLower() == ".ppm";
}

std::wstring Wide(const char *text) {
    return QString::fromUtf8(text).toStdWString();
}

bool WritePpm(const MemoryPicture &picture, const std::string &name) {
    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.Width(), picture.Height());
    std::string row(static_cast<size_t>(picture.Width()) * 3, '\0');
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const uint8_t *bgr = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            row[3 * x] = static_cast<char>(bgr[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(bgr[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(bgr[3 * x]);
        }
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) {
            std::fclose(file);
            return false;
        }
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: imxcopy IN OUT\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("lacewyn.plugins.info=false"));
    ImExp_SetErrorReporter([](QWidget *, int code, const std::string &text) {
        std::fprintf(stderr, "imxcopy: %s (code %d)\n", text.c_str(), code);
    });
    const std::string out = argv[2];
    const bool ppm = EndsWithPpm(out);
    MemoryPicture picture;
    if (!ImExp_ReadFileW(&picture, nullptr, Wide(argv[1]).c_str(), ppm ? kImExp24Bit : kImExpAllFormats,
                         nullptr, nullptr, 0)) {
        std::fprintf(stderr, "imxcopy: cannot read %s\n", argv[1]);
        return 1;
    }
    if (ppm) {
        if (!WritePpm(picture, out)) {
            std::fprintf(stderr, "imxcopy: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    int result = 0;
    if (!ImExp_WriteFileW(&picture, nullptr, Wide(argv[2]).c_str(), &result, nullptr, nullptr, 1)) {
        std::fprintf(stderr, "imxcopy: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
