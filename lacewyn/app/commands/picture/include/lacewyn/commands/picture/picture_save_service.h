#pragma once
// Where "Save Picture As" writes a picture: a file name and format asked of the user, then the
// image export library. Start-up provides it when the picture files are present.
#include <kvwa/kvwa.h>

class QWidget;

namespace lacewyn {

class PictureSaveService {
public:
    static constexpr const char *kServiceName = "picture-save";
    virtual ~PictureSaveService() = default;
    // Asks for the name and format with owner as the dialog's parent, then writes a copy of the
    // picture; false when cancelled or failed (a failure has been shown and leaves any previous
    // file as it was).
    virtual bool SavePictureAs(const KvWA2000::WA &picture, QWidget *owner) = 0;
};

} // namespace lacewyn
