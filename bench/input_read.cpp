// How long a user waits for a picture to come in, against the format libraries alone:
// ReadImageFile of a JPEG and a PNG (2560 x 1600 and 5120 x 2880) against libjpeg-turbo's and
// libpng's own decode of the same file into memory, in this process; and the whole imxcopy
// process (JPEG to PPM) against djpeg, with its peak memory against the decoded picture's bytes.
// Runs alternate and each ratio is of the medians. Usage: bench_input_read [PHOTO]
// (default: the largest wallpaper JPEG, else a generated plasma picture).
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include "wallpaper.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <jpeglib.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kInputRuns = 7;

double Seconds(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The photo scaled and cropped to width x height.
QImage PhotoAt(const QString &photo, int width, int height, const QString &folder) {
    QImage source(photo);
    if (source.isNull()) {
        const QString made = folder + "/plasma.png";
        QProcess::execute("convert", {"-size", "1280x800", "-seed", "4", "plasma:fractal", made});
        source.load(made);
    }
    const QImage filled =
        source.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return filled.copy((filled.width() - width) / 2, (filled.height() - height) / 2, width, height)
        .convertToFormat(QImage::Format_RGB888);
}

// The references decode into one buffer kept across runs, so fresh pages of a new buffer are not
// counted against them.
std::vector<uint8_t> &ReferencePicture() {
    static std::vector<uint8_t> picture;
    return picture;
}

size_t LibjpegDecode(const QString &path) {
    std::FILE *file = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!file)
        return 0;
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    const size_t line = size_t{decoder.output_width} * decoder.output_components;
    std::vector<uint8_t> &picture = ReferencePicture();
    picture.resize(line * decoder.output_height);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = picture.data() + decoder.output_scanline * line;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return picture.size();
}

size_t LibpngDecode(const QString &path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.toLocal8Bit().constData()))
        return 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> &picture = ReferencePicture();
    picture.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, picture.data(), 0, nullptr);
    return picture.size();
}

size_t ProgramRead(const QString &path) {
    CReadFileWA sink;
    return ReadImageFile(&sink, nullptr, path, WA_RGB, nullptr, nullptr, 0) && sink.TakePicture() ? 1 : 0;
}

// Seconds of one whole process.
struct ProcessRun {
    double seconds = 0;
    bool ok = false;
};

ProcessRun RunProcess(const std::vector<std::string> &arguments) {
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        run.seconds = Seconds(start);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

// Peak resident kilobytes of one run of the command, through the small launcher beside this
// program: a child forked from this large process (or from a Python) would count its pages too.
long PeakKilobytes(const std::vector<std::string> &command) {
    QStringList arguments;
    for (const std::string &part : command)
        arguments << QString::fromStdString(part);
    QProcess launcher;
    launcher.start(QCoreApplication::applicationDirPath() + "/peak_rss", arguments);
    if (!launcher.waitForFinished(-1) || launcher.exitStatus() != QProcess::NormalExit ||
        launcher.exitCode() != 0)
        return 0;
    return launcher.readAllStandardOutput().trimmed().toLong();
}

// Alternates ours and the reference; answers the ratio of the medians (0 when either failed).
template <typename Ours, typename Reference> double AlternatedRatio(Ours ours, Reference reference) {
    std::vector<double> a, b;
    for (int i = 0; i < kInputRuns; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!ours())
            return 0;
        a.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        if (!reference())
            return 0;
        b.push_back(Seconds(start));
    }
    std::printf("    %.1f ms against %.1f ms\n", Median(a) * 1e3, Median(b) * 1e3);
    return Median(a) / Median(b);
}

void PrintRatio(const std::string &what, double ratio, double target, bool *allMet) {
    std::printf("%s: %.2f (target <= %.2f)\n", what.c_str(), ratio, target);
    *allMet = *allMet && ratio > 0 && ratio <= target;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString photo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : LargestWallpaper();
    const std::string imxcopy = QCoreApplication::applicationDirPath().toStdString() + "/imxcopy";
    bool allMet = true;
    struct InputSize {
        int width, height;
    };
    for (const InputSize size : {InputSize{2560, 1600}, InputSize{5120, 2880}}) {
        const QImage picture = PhotoAt(photo, size.width, size.height, folder.path());
        const QString name = QStringLiteral("%1x%2").arg(size.width).arg(size.height);
        const QString jpeg = folder.filePath(name + ".jpg"), png = folder.filePath(name + ".png");
        if (!picture.save(jpeg, "JPEG", 90) || !picture.save(png, "PNG")) {
            std::printf("cannot make the %s pictures\n", qPrintable(name));
            return 1;
        }
        const std::string label = name.toStdString();
        PrintRatio("ReadImageFile / libjpeg-turbo decode, JPEG " + label,
                   AlternatedRatio([&] { return ProgramRead(jpeg); }, [&] { return LibjpegDecode(jpeg); }),
                   1.3, &allMet);
        PrintRatio("ReadImageFile / libpng decode, PNG " + label,
                   AlternatedRatio([&] { return ProgramRead(png); }, [&] { return LibpngDecode(png); }), 1.3,
                   &allMet);
        const std::string in = jpeg.toStdString(), out = folder.filePath("out.ppm").toStdString();
        PrintRatio("imxcopy / djpeg, JPEG to PPM, whole process " + label,
                   AlternatedRatio(
                       [&] {
                           return RunProcess({imxcopy, in, out}).ok;
                       },
                       [&] {
                           return RunProcess({"djpeg", "-outfile", out, in}).ok;
                       }),
                   2.0, &allMet);
        const long peak = PeakKilobytes({imxcopy, in, out});
        std::printf("    %ld KB, djpeg %ld KB\n", peak, PeakKilobytes({"djpeg", "-outfile", out, in}));
        const double decodedKilobytes = double(size.width) * size.height * 3 / 1024;
        PrintRatio("imxcopy peak memory / decoded picture, JPEG " + label, double(peak) / decodedKilobytes,
                   1.2, &allMet);
    }
    return allMet ? 0 : 1;
}
