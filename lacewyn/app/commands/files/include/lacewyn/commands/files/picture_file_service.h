#pragma once
// Picture files as the commands reach them: reading a picture, the readable formats, the open
// and save dialogs and writing a picture. Start-up provides it where the program has an image
// reader; without it "Disk...", "Insert Picture..." and "Save Picture As..." stay disabled.
#include <lacewyn/document/archive/work_area_stream.h>

#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace lacewyn {

class PictureFileService {
public:
    static constexpr const char *kServiceName = "picture-files";
    virtual ~PictureFileService() = default;

    // Reads a picture file as one of the pixel types in typeMask (16: 24-bit colour); null when
    // it cannot (the reader has told the user why, over owner).
    virtual WAPtr ReadPicture(QWidget *owner, const QString &path, int typeMask) = 0;
    // Description and pattern pairs of every readable format, patterns ";"-joined.
    virtual std::vector<std::pair<QString, QString>> ReadFormats() = 0;
    // The open dialog in folder with a filter of BuildReadFilter's form; empty when cancelled.
    virtual QString AskOpenPicture(QWidget *owner, const QString &folder, const QString &filter) = 0;
    // The save dialog (name and format); path is the proposed name in and the chosen one out.
    virtual bool AskSavePicture(QWidget *owner, QString &path) = 0;
    // Writes picture to path in the format its extension names; false when it could not. A JPEG
    // target carries the EXIF block of sourcePicture (the photograph the picture came from).
    virtual bool WritePicture(QWidget *owner, KvWA2000::WA &picture, const QString &path,
                              const QString &sourcePicture) = 0;
};

// The open dialog's filter for the service's formats: "All supported files" first, then each
// format, patterns in both cases.
QString PictureOpenFilter(PictureFileService &files);

} // namespace lacewyn
