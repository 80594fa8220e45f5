// EXIF reading against libexif, and the embedded thumbnail against Qt's scaled decode, on a
// 4000 x 3000 camera-like JPEG: ReadExifTags (all 27 names) against exif_data_new_from_file
// plus the same lookups, and GetJpegExifThumbnail against QImageReader with setScaledSize
// (160, 120). Runs alternate; each ratio is of the medians. Usage: bench_input_exif
#include <lacewyn/input/exif/exif_tags.h>
#include <lacewyn/input/exif/exif_thumbnail.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <libexif/exif-data.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Builds a tagged test photo and times four operations on it in turn: two ways of reading its tags
// and two ways of getting a small picture from it. The photo and its thumbnail are saved through
// Qt into a temporary folder, and exiftool then writes the tags and embeds the thumbnail, so it
// must be installed. Each run adds one time to each of four lists, and the medians are printed at
// the end. A failed preparation or picture read ends the program with 1.
constexpr int kRuns = 15;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty.
// With 15 values, index 7 is the true middle; an even count would give the upper of the two middle
// values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr ExifTag kTags[] = {ExifTag(270),   ExifTag(271),   ExifTag(272),   ExifTag(274),   ExifTag(305),
                             ExifTag(306),   ExifTag(531),   ExifTag(33434), ExifTag(33437), ExifTag(34850),
                             ExifTag(34855), ExifTag(37122), ExifTag(37380), ExifTag(37381), ExifTag(37383),
                             ExifTag(37384), ExifTag(37385), ExifTag(37386), ExifTag(40961), ExifTag(40962),
                             ExifTag(40963), ExifTag(41986), ExifTag(41987), ExifTag(41988), ExifTag(41989),
                             ExifTag(41990), ExifTag(41994)};

// Loads and parses the file on each call, so that cost is part of the time, as it is for
// ReadExifTags, which is also given only a path. Returns how many of the tags were found, or 0 if
// the file gives no data.
int LibexifLookups(const QByteArray &path) {
    ExifData *data = exif_data_new_from_file(path.constData());
    if (!data)
        return 0;
    int found = 0;
    char text[256];
    // The directories are searched in order and the search stops at the first hit, so a tag
    // present in two of them counts once and the result cannot exceed 27.
    for (const ExifTag tag : kTags)
        for (ExifContent *content : data->ifd)
            if (ExifEntry *entry = exif_content_get_entry(content, tag)) {
                // The text is thrown away; formatting it is part of the work being compared. A
                // value too long for the buffer is cut off.
                exif_entry_get_value(entry, text, sizeof text);
                ++found;
                break;
            }
    // Dropping the only reference frees the data together with its directories and entries.
    exif_data_unref(data);
    return found;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString photo = dir.filePath("camera.jpg"), thumb = dir.filePath("thumb.jpg");
    QImage picture(4000, 3000, QImage::Format_RGB888);
    // Red follows x and green follows y, so x = 2000 gives red 127. Blue is the low byte of x ^ y,
    // which adds fine detail: x = 5 and y = 3 give 6.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 4000, y * 255 / 3000, (x ^ y) & 255));
    // The scaling ignores the aspect ratio by default, but 4000 x 3000 and 160 x 120 are both 4:3,
    // so nothing is stretched.
    if (!picture.save(photo, "JPEG", 90) || !picture.scaled(160, 120).save(thumb, "JPEG", 75))
        return 1;
    // No shell is involved, so the "<=" of the thumbnail argument reaches exiftool as text and is
    // not a redirection. A "#" after a tag name makes exiftool take the value as the raw number
    // instead of its printed wording. The result is negative if the program cannot be started, so
    // the check below covers a missing exiftool too.
    const int tagged = QProcess::execute("exiftool", {"-q",
                                                      "-overwrite_original",
                                                      "-Make=Acme",
                                                      "-Model=Cam9",
                                                      "-Orientation#=1",
                                                      "-Software=Fw 1.0",
                                                      "-ModifyDate=2020:01:02 03:04:05",
                                                      "-YCbCrPositioning#=2",
                                                      "-ExposureTime=0.004",
                                                      "-FNumber=2.8",
                                                      "-ExposureProgram#=2",
                                                      "-ISO=200",
                                                      "-CompressedBitsPerPixel=4",
                                                      "-ExposureCompensation=0",
                                                      "-MaxApertureValue=2.8",
                                                      "-MeteringMode#=5",
                                                      "-LightSource#=0",
                                                      "-Flash#=16",
                                                      "-FocalLength=35",
                                                      "-ColorSpace#=1",
                                                      "-ExifImageWidth=4000",
                                                      "-ExifImageHeight=3000",
                                                      "-ExposureMode#=0",
                                                      "-WhiteBalance#=0",
                                                      "-DigitalZoomRatio=1",
                                                      "-FocalLengthIn35mmFormat=50",
                                                      "-SceneCaptureType#=0",
                                                      "-Sharpness#=0",
                                                      "-ImageDescription=Bench",
                                                      "-ThumbnailImage<=" + thumb,
                                                      photo});
    if (tagged != 0) {
        std::fprintf(stderr, "bench_input_exif: exiftool is needed to tag the picture\n");
        return 1;
    }
    const QByteArray path = photo.toLocal8Bit();
    std::vector<double> ours, theirs, thumbs, scaled;
    int ourCount = 0, theirCount = 0;
    for (int run = 0; run < kRuns; ++run) {
        QStringList values;
        auto start = std::chrono::steady_clock::now();
        ourCount = ReadExifTags(photo, {}, &values);
        ours.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        theirCount = LibexifLookups(path);
        theirs.push_back(Seconds(start));
        // The box is passed by address, so each run gets a fresh one and cannot inherit a change
        // from the run before.
        QSize box(160, 120);
        int width = 0, height = 0, makerNote = 0;
        start = std::chrono::steady_clock::now();
        const bool got = static_cast<bool>(GetJpegExifThumbnail(photo, &box, &width, &height, &makerNote));
        thumbs.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        // Creating the reader belongs to the timed work, since the other side also starts from a
        // path. The scaled size has to be set before read, so that the JPEG handler can reduce the
        // picture while decoding.
        QImageReader reader(photo);
        reader.setScaledSize(QSize(160, 120));
        const bool read = !reader.read().isNull();
        scaled.push_back(Seconds(start));
        // Checked after both clocks have stopped, so the test costs neither side; the time of a
        // failed read would distort the medians.
        if (!got || !read)
            return 1;
    }
    // Seconds times 1e6 are microseconds, so 0.00025 prints as 250.0. A ratio below 1 means
    // ReadExifTags was the faster; the counts come from the last run.
    std::printf("ReadExifTags: %d tags %.1f us, libexif: %d tags %.1f us, ratio %.2f\n", ourCount,
                Median(ours) * 1e6, theirCount, Median(theirs) * 1e6, Median(ours) / Median(theirs));
    // Here the reference is divided by ours, so larger is better: 20000 us against 500 us prints
    // 40.0x.
    std::printf("GetJpegExifThumbnail: %.1f us, QImageReader scaled: %.1f us, speed-up %.1fx\n",
                Median(thumbs) * 1e6, Median(scaled) * 1e6, Median(scaled) / Median(thumbs));
    return 0;
}
