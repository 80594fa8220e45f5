/*
 * Adapts the picture library's routines, which differ in their parameters, to the one operation
 * service the commands call. LibraryRoutineFor maps a key to a routine of common form,
 * ProvideRoutine wraps it in a RoutinePictureOperation, and the two public Provide functions
 * decide which keys enter the registry. Operations that run a host tool are held back from the
 * general start-up and enter only after the caller's check.
 */
#include <lacewyn/commands/picture/picture_services.h>

#include <lacewyn/commands/service_registry.h>
#include <lacewyn/picture/dialogs/picture_commands.h>
#include <lacewyn/picture/picture_adjust.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/picture/wa_create.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace lacewyn {

namespace {

using Plain = OwnedWorkArea (*)(const KvWA2000::WA *);
using Masked = OwnedWorkArea (*)(const KvWA2000::WA *, const SelectionShape *);

// For routines that work on the whole picture without a dialog: the selection and the owner are
// dropped, so a selection in the document has no effect on them.
PictureRoutine Whole(Plain routine) {
    return [routine](const KvWA2000::WA *picture, SelectionShape *, QWidget *) { return routine(picture); };
}

// For routines that take the selection as a mask. It may be null, and the routine receives it as
// const, unlike a crop.
PictureRoutine Selected(Masked routine) {
    return [routine](const KvWA2000::WA *picture, SelectionShape *selection, QWidget *) {
        return routine(picture, selection);
    };
}

// Operations that run a host tool: offered only where the tool is registered.
struct ToolFilterOperation {
    const char *key;
    const char *idName;
};
constexpr ToolFilterOperation kToolFilterOperations[] = {{"sharpen", kSharpenTool}, {"smooth", kSmoothTool}};

// The key is a std::string, so this compares the text and not the pointers.
bool IsToolFilterOperation(const std::string &key) {
    return std::any_of(std::begin(kToolFilterOperations), std::end(kToolFilterOperations),
                       [&key](const ToolFilterOperation &filter) { return key == filter.key; });
}

// A key without a routine adds no entry, which leaves its command present but disabled.
void ProvideRoutine(ServiceRegistry &registry, const std::string &key) {
    if (PictureRoutine routine = LibraryRoutineFor(key))
        registry.Provide<PictureOperationService>(
            std::make_shared<RoutinePictureOperation>(std::move(routine)), key);
}

} // namespace

WAPtr RoutinePictureOperation::Apply(const PictureOperationRequest &request) {
    // The routine's reference is dropped once the answer holds its own.
    const OwnedWorkArea fresh = m_routine(&request.picture, request.selection, request.owner);
    // A null from the routine becomes a null WAPtr, which the caller takes as cancelled or failed.
    return WAPtr(fresh.get());
}

// The map is built once and a copy of the routine is returned. Rotate by degree and resize ignore
// the selection, while smart tune and posterize get the owner twice, as the dialog's parent and as
// its preview. The tool filters are found here too; keeping them back is the work of the Provide
// functions.
PictureRoutine LibraryRoutineFor(const std::string &key) {
    static const std::map<std::string, PictureRoutine> routines = {
        {"rotate-left-90", Whole(&RotateLeft90WA)},
        {"rotate-right-90", Whole(&RotateRight90WA)},
        {"flip-horizontal", Whole(&FlipHorizontalWA)},
        {"flip-vertical", Whole(&FlipVerticalWA)},
        {"flip-both", Whole(&FlipBothWA)},
        {"lighter", Selected(&LighterWA)},
        {"darker", Selected(&DarkerWA)},
        {"more-contrast", Selected(&MoreContrastWA)},
        {"less-contrast", Selected(&LessContrastWA)},
        {"rotate-by-degree", [](const KvWA2000::WA *picture, SelectionShape *,
                                QWidget *owner) { return RotateByDegreeWA(picture, owner); }},
        {"resize", [](const KvWA2000::WA *picture, SelectionShape *,
                      QWidget *owner) { return ResizeWA(picture, owner); }},
        {"crop", &CropWA},
        {"smart-tune", [](const KvWA2000::WA *picture, SelectionShape *selection,
                          QWidget *owner) { return SmartTuneWA(picture, selection, owner, owner); }},
        {"posterize", [](const KvWA2000::WA *picture, SelectionShape *selection,
                         QWidget *owner) { return PosterizeWA(picture, selection, owner, owner); }},
        {"reduce-colors", &ReduceColorsWA},
        {"sharpen", Whole(&SharpenWA)},
        {"smooth", Whole(&SmoothWA)},
    };
    const auto found = routines.find(key);
    return found == routines.end() ? PictureRoutine() : found->second;
}

// Sharpen and smooth are skipped even though they have routines, because this function cannot tell
// whether their tools are there.
void ProvidePictureServices(ServiceRegistry &registry) {
    for (const PictureOperation &operation : PictureOperations())
        if (!IsToolFilterOperation(operation.key))
            ProvideRoutine(registry, operation.key);
}

// The check is called at once, one time per tool filter, and is not kept: a tool registered later
// needs another call.
void ProvideToolFilterServices(ServiceRegistry &registry,
                               const std::function<bool(const char *idName)> &registered) {
    for (const ToolFilterOperation &filter : kToolFilterOperations)
        if (registered(filter.idName))
            ProvideRoutine(registry, filter.key);
}

} // namespace lacewyn
