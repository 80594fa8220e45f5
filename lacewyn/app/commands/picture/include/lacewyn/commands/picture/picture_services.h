#pragma once
// The picture services start-up provides from the pieces that exist: one operation entry for
// each routine of the picture library (Sharpen and Smooth have none yet, so their commands stay
// disabled) and the picture save door over the picture files.
#include <lacewyn/commands/picture/picture_operation_service.h>
#include <lacewyn/commands/picture/picture_save_service.h>

#include <QString>

#include <functional>
#include <memory>

namespace lacewyn {

class ServiceRegistry;

// A routine of the picture library: a new work area whose single reference is the caller's, or
// null.
using PictureRoutine =
    std::function<KvWA2000::WA *(const KvWA2000::WA *picture, SelectionShape *selection, QWidget *owner)>;

// An operation service over a library routine.
class RoutinePictureOperation : public PictureOperationService {
public:
    explicit RoutinePictureOperation(PictureRoutine routine) : m_routine(std::move(routine)) {}
    WAPtr Apply(const PictureOperationRequest &request) override;

private:
    PictureRoutine m_routine;
};

// Save Picture As through the picture files: the save dialog, then the image export library.
class FilePictureSave : public PictureSaveService {
public:
    // Asks for the full path (starting from the given one); false when cancelled.
    using NameQuestion = std::function<bool(QString &path, QWidget *owner)>;
    // Without a question: the picture files' save dialog.
    explicit FilePictureSave(NameQuestion question = {});
    bool SavePictureAs(const KvWA2000::WA &picture, QWidget *owner) override;

private:
    NameQuestion m_question;
};

// The library routine behind each operation key that has one.
PictureRoutine LibraryRoutineFor(const std::string &key);
// Provides every operation the library has and the picture save door.
void ProvidePictureServices(ServiceRegistry &registry);

} // namespace lacewyn
