// Describing picture files: silently for callers, and in the Image Info dialog.
#include "file_description.h"
#include "image_info_dialogs.h"
#include "registry.h"
#include "text.h"

#include <imgxio/imgxio.h>

#include <QString>

#include <cstring>

namespace imgxio {

namespace {

// Describes image `image` and writes the narrow title; reports nothing.
bool DescribeQuietly(const std::string &path, int image, ConvImageInfo &info) {
    // Exceptions become a plain false here, since the callers are exported functions that report
    // by return value.
    try {
        FileDescription file(TheRegistry());
        DescribeFailure why;
        if (!file.Open(path, why))
            return false;
        // An unusable index falls back to the first image instead of failing: with 3 images, both
        // -1 and 3 become 0. A first-only file gives 0 for every index.
        if (image < 0 || image >= file.Count() || file.FirstOnly())
            image = 0;
        if (!file.Describe(image, info, why))
            return false;
        // Written after Describe because the reader receives the whole record and could change the
        // title.
        CopyField(info.fileTitle, sizeof info.fileTitle, FileTitle(path));
        return true;
    } catch (...) {
        return false;
    }
}

// The title as UTF-16 in the 128-byte field: 63 units at most, never half a surrogate pair.
void WriteWideTitle(ConvImageInfo &info, const std::string &path) {
    const std::u16string title = QString::fromStdString(FileTitle(path)).toStdU16String();
    constexpr size_t kUnits = sizeof info.fileTitle / sizeof(char16_t);
    // 128 bytes hold 64 units, and one is kept for the terminator.
    size_t n = std::min(kUnits - 1, title.size());
    // If the cut at 63 falls after a high surrogate in unit 62, that unit is dropped as well and
    // 62 remain.
    if (n < title.size() && n > 0 && QChar::isHighSurrogate(title[n - 1]))
        --n;
    char16_t units[kUnits] = {};
    std::memcpy(units, title.data(), n * sizeof(char16_t));
    // Copies the whole zero-filled array, so the title is terminated and no bytes of the narrow
    // title stay behind it.
    std::memcpy(info.fileTitle, units, sizeof units);
}

// The handle is passed only for failures the reader itself returned; without it the text comes
// from imgxio's table.
void ReportDescribe(QWidget *owner, const DescribeFailure &why, const FileDescription &file) {
    Report(owner, why.failure, why.name, why.byConverter ? file.Converter() : nullptr);
}

// Returns 1 once the info dialog has been closed, and 0 after a reported failure or a cancelled
// image choice.
int ShowFileInfo(QWidget *owner, const std::string &path, int image, bool wideName) {
    try {
        // Declared before the dialog so that the reader and stream outlive it; the Details
        // callback uses both.
        FileDescription file(TheRegistry());
        DescribeFailure why;
        if (!file.Open(path, why)) {
            // The wide form names no file for an unknown format.
            if (wideName && why.failure.code == kConvUnknownFormat && !why.byConverter)
                why.name.clear();
            ReportDescribe(owner, why, file);
            return 0;
        }
        ConvImageInfo info{};
        CopyField(info.fileTitle, sizeof info.fileTitle, FileTitle(path));
        // Checked before a negative index is considered, so the user is not asked when there is
        // only one image to show.
        if (file.Count() < 2 || file.FirstOnly()) {
            image = 0;
        } else if (image < 0) {
            // A negative index means the user picks the image. A negative result from the dialog
            // ends the call quietly, with no message.
            SelectImageDialog ask(QString::fromStdString(FileTitle(path)), file.Count(), owner);
            image = ask.exec();
            if (image < 0)
                return 0;
        } else if (image >= file.Count()) {
            image = 0;
        }
        if (!file.Describe(image, info, why)) {
            ReportDescribe(owner, why, file);
            return 0;
        }
        // The describe call may have written over the title.
        CopyField(info.fileTitle, sizeof info.fileTitle, FileTitle(path));
        const std::string title = FileTitle(path);
        // The callback holds file, info and title by reference. That works because exec() blocks
        // and all three are locals that outlive the dialog.
        ImageInfoDialog dialog(
            info,
            [&](QWidget *parent) {
                const int rc = file.ShowDetails(parent, info);
                if (rc != 0)
                    Report(parent, FromConverter(rc), title, file.Converter());
                return rc;
            },
            owner);
        dialog.exec();
        return 1;
    } catch (...) {
        // No converter is passed, so the general text is used whatever was thrown.
        Report(owner, Own(kConvGeneral), path, nullptr);
        return 0;
    }
}

} // namespace

bool DescribeImage(const char *fileName, int image, ConvImageInfo *info) {
    if (!fileName || !info)
        return false;
    *info = ConvImageInfo{};
    return DescribeQuietly(fileName, image, *info);
}

} // namespace imgxio

// The caller's pointer must refer to a whole ConvImageInfo. Unlike DescribeImage, this does not
// blank the record first, so fields that neither Describe nor the reader sets keep their old
// values.
int ImExp_GetFileInfo(void *info, char *fileName, int) {
    if (!info || !fileName)
        return 0;
    auto *record = static_cast<ConvImageInfo *>(info);
    return imgxio::DescribeQuietly(fileName, 0, *record) ? 1 : 0;
}

int ImExp_GetFileInfoW(void *info, const wchar_t *fileName, int) {
    if (!info || !fileName)
        return 0;
    auto *record = static_cast<ConvImageInfo *>(info);
    const std::string path = imgxio::ToUtf8(fileName);
    if (!imgxio::DescribeQuietly(path, 0, *record))
        return 0;
    // Done last, since DescribeQuietly has just written the narrow title into the same field. On
    // failure the field is not converted.
    imgxio::WriteWideTitle(*record, path);
    return 1;
}

int ImExp_ShowFileInfo(QWidget *owner, char *fileName, int image) {
    return fileName ? imgxio::ShowFileInfo(owner, fileName, image, false) : 0;
}

int ImExp_ShowFileInfoW(QWidget *owner, const wchar_t *fileName, int image) {
    return fileName ? imgxio::ShowFileInfo(owner, imgxio::ToUtf8(fileName), image, true) : 0;
}
