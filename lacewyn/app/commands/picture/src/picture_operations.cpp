#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/picture/picture_operation_service.h>

namespace lacewyn {

using namespace picture_commands;

const std::vector<PictureOperation> &PictureOperations() {
    static const std::vector<PictureOperation> operations = {
        {ID_ROTATE_LEFT_90, "rotate-left-90"},
        {ID_ROTATE_RIGHT_90, "rotate-right-90"},
        {ID_ROTATE_BY_DEGREE, "rotate-by-degree"},
        {ID_FLIP_HORIZONTAL, "flip-horizontal"},
        {ID_FLIP_VERTICAL, "flip-vertical"},
        {ID_FLIP_BOTH, "flip-both"},
        {ID_CROP, "crop"},
        {ID_RESIZE, "resize"},
        {ID_LIGHTER, "lighter"},
        {ID_DARKER, "darker"},
        {ID_MORE_CONTRAST, "more-contrast"},
        {ID_LESS_CONTRAST, "less-contrast"},
        {ID_SHARPEN, "sharpen"},
        {ID_SMOOTH, "smooth"},
        {ID_SMART_TUNE, "smart-tune"},
        {ID_POSTERIZE, "posterize"},
        {ID_REDUCE_COLORS, "reduce-colors"},
    };
    return operations;
}

const PictureOperation *FindPictureOperation(int id) {
    for (const PictureOperation &operation : PictureOperations())
        if (operation.id == id)
            return &operation;
    return nullptr;
}

} // namespace lacewyn
