// imxcopy IN OUT: reads IN through imgxio and writes OUT through imgxio; an OUT ending ".ppm"
// is written here as binary P6 from a 24-bit read, row by row as they come. Errors go to stderr
// with a non-zero exit; nothing else does (the log of loaded plug-ins stays off).
#include "memory_picture.h"
#include "ppm_file_sink.h"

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
    if (EndsWithPpm(out)) {
        PpmFileSink file(out);
        if (!ImExp_ReadFileW(&file, nullptr, Wide(argv[1]).c_str(), kImExp24Bit, nullptr, nullptr, 0)) {
            std::fprintf(stderr, "imxcopy: cannot read %s\n", argv[1]);
            return 1;
        }
        if (!file.Finish()) {
            std::fprintf(stderr, "imxcopy: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    MemoryPicture picture;
    if (!ImExp_ReadFileW(&picture, nullptr, Wide(argv[1]).c_str(), kImExpAllFormats, nullptr, nullptr, 0)) {
        std::fprintf(stderr, "imxcopy: cannot read %s\n", argv[1]);
        return 1;
    }
    int result = 0;
    if (!ImExp_WriteFileW(&picture, nullptr, Wide(argv[2]).c_str(), &result, nullptr, nullptr, 1)) {
        std::fprintf(stderr, "imxcopy: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
