#pragma once
// One picture operation (a flip, a turn, a tone change, a filter, a crop, a resize) as a service
// of the registry, one entry per operation keyed by PictureOperation::key. Start-up provides the
// operations the picture library has; an operation without an entry keeps its command, disabled.
//
//   registry.Provide<PictureOperationService>(std::make_shared<MyLighter>(), "lighter");
#include <lacewyn/document/archive/work_area_stream.h>

#include <string>
#include <vector>

class QWidget;

namespace lacewyn {

class SelectionShape;

struct PictureOperationRequest {
    // Never written: its pages are shared with the picture histories.
    const KvWA2000::WA &picture;
    // The document's selection, or null for the whole picture; a crop moves it to the origin.
    SelectionShape *selection = nullptr;
    // Parent (and preview) of the operation's dialog; may be null.
    QWidget *owner = nullptr;
};

class PictureOperationService {
public:
    static constexpr const char *kServiceName = "picture-operation";
    virtual ~PictureOperationService() = default;
    // A new picture, or null when the user cancelled or the operation failed (after telling).
    virtual WAPtr Apply(const PictureOperationRequest &request) = 0;
};

// A command of the picture menu and the registry key of the operation behind it.
struct PictureOperation {
    int id;
    const char *key;
};

// Every picture operation command, in menu order.
const std::vector<PictureOperation> &PictureOperations();
// The operation of a command id, or null.
const PictureOperation *FindPictureOperation(int id);

} // namespace lacewyn
