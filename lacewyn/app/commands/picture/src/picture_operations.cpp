/*
 * Holds the one list that ties picture command ids to registry keys; registration, pop-up gates
 * and start-up all read it, so an operation added here also needs a routine and, to appear in a
 * pop-up, a menu item.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/picture/picture_operation_service.h>

namespace lacewyn {

using namespace picture_commands;

// The list is built on first use and never changes, so references and pointers into it stay valid.
const std::vector<PictureOperation> &PictureOperations() {
    static const std::vector<PictureOperation> operations = {
        {kRotateLeft90, "rotate-left-90"},
        {kRotateRight90, "rotate-right-90"},
        {kRotateByDegree, "rotate-by-degree"},
        {kFlipHorizontal, "flip-horizontal"},
        {kFlipVertical, "flip-vertical"},
        {kFlipBoth, "flip-both"},
        {kCrop, "crop"},
        {kResizePicture, "resize"},
        {kLighter, "lighter"},
        {kDarker, "darker"},
        {kMoreContrast, "more-contrast"},
        {kLessContrast, "less-contrast"},
        {kSharpen, "sharpen"},
        {kSmooth, "smooth"},
        {kSmartTune, "smart-tune"},
        {kPosterize, "posterize"},
        {kReduceColors, "reduce-colors"},
    };
    return operations;
}

// A linear search; the caller gets a pointer into the static list and must not delete it.
const PictureOperation *FindPictureOperation(int id) {
    for (const PictureOperation &operation : PictureOperations())
        if (operation.id == id)
            return &operation;
    return nullptr;
}

} // namespace lacewyn
