/*
 * Sets up what the picture tests run in and supplies their small helpers. An environment brings up
 * the Qt application, then the program context, and collects the error reports of imgxio until it
 * is destroyed. The helpers make a test picture, run outside tools, and move bytes between files,
 * work areas and vectors.
 */
#include "picture_fixtures.h"

#include <platform/testing/test_application.h>
#include <wahelpers/wa_helpers.h>

#include <QApplication>
#include <QFile>
#include <QProcess>

namespace picturefiles::test {

namespace {

QApplication &Application() {
    platform::testing::EnsureApplication<QApplication>("picturefiles_tests");
    return *qApp;
}

std::vector<lacewyn::TestString> LayerStrings() {
    // Each LW_STRING line of the included list becomes one element of this initializer.
    return {
#define LW_STRING(id, text) {id, QStringLiteral(text)},
#include "../../strings.inc"
#undef LW_STRING
    };
}

} // namespace

PictureEnvironment::PictureEnvironment() {
    Application();
    context_ = std::make_unique<lacewyn::TestAppContext>(lacewyn::kStandardLook, LayerStrings());
    scope_ = std::make_unique<lacewyn::ScopedApp>(*context_);
    // The reporter writes into this object, so the destructor has to remove it before the members
    // go.
    ImExp_SetErrorReporter([this](QWidget *, int code, const std::string &text) {
        reports.push_back(std::to_string(code) + " " + text);
    });
}

PictureEnvironment::~PictureEnvironment() {
    ImExp_SetErrorReporter(nullptr);
}

QImage TestPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows to the right and green downwards, reaching 255 at the far edge. The lower limit of
    // 1 avoids a division by zero when a side is one pixel long.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                                ((x + y) * 37) & 0xFF));
    return image;
}

bool RunTool(const QString &program, const QStringList &arguments, QByteArray *output) {
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program cannot be started, so a missing tool counts as a
    // failure.
    if (!process.waitForFinished(60000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

std::vector<uint8_t> WorkAreaRow(const KvWA2000::ReadWriteWA &picture, int row) {
    auto &writable = const_cast<KvWA2000::ReadWriteWA &>(picture);
    WAPIX *pixels = WAPixCreate(&writable, 0);
    std::vector<uint8_t> bytes;
    // The bytes are copied before the pixel access is deleted; a row without an address gives an
    // empty vector.
    if (const uint8_t *address = WAPixRowAddress(row, pixels))
        bytes.assign(address, address + picture.GetBPLine());
    WAPixDelete(pixels);
    return bytes;
}

} // namespace picturefiles::test
