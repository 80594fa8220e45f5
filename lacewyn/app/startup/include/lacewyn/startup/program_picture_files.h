#pragma once
// Picture files in the program: the image reader, the import library's read formats, the
// program's save dialog and the import library's writers.
#include <lacewyn/commands/files/picture_file_service.h>

namespace lacewyn {

class ProgramPictureFiles : public PictureFileService {
public:
    WAPtr ReadPicture(QWidget *owner, const QString &path, int typeMask) override;
    std::vector<std::pair<QString, QString>> ReadFormats() override;
    QString AskOpenPicture(QWidget *owner, const QString &folder, const QString &filter) override;
    bool AskSavePicture(QWidget *owner, QString &path) override;
    bool WritePicture(QWidget *owner, KvWA2000::WA &picture, const QString &path,
                      const QString &sourcePicture) override;
};

} // namespace lacewyn
