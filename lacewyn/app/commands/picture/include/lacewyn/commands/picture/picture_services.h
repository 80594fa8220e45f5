#pragma once
// The picture operations start-up provides from the pieces that exist: one entry for each routine
// of the picture library.
#include <lacewyn/commands/picture/picture_operation_service.h>
#include <lacewyn/picture/wa_create.h>

#include <functional>

namespace lacewyn {

class ServiceRegistry;

// A routine of the picture library: a new work area, or null.
using PictureRoutine =
    std::function<OwnedWorkArea(const KvWA2000::WA *picture, SelectionShape *selection, QWidget *owner)>;

// An operation service over a library routine.
class RoutinePictureOperation : public PictureOperationService {
public:
    explicit RoutinePictureOperation(PictureRoutine routine) : m_routine(std::move(routine)) {}
    WAPtr Apply(const PictureOperationRequest &request) override;

private:
    PictureRoutine m_routine;
};

// The library routine behind each operation key that has one.
PictureRoutine LibraryRoutineFor(const std::string &key);
// Provides every operation the library has, except those that run a host tool.
void ProvidePictureServices(ServiceRegistry &registry);
// Provides the operations that run a host tool (Sharpen, Smooth), each only when registered
// answers true for its tool's ID name.
void ProvideToolFilterServices(ServiceRegistry &registry,
                               const std::function<bool(const char *idName)> &registered);

} // namespace lacewyn
