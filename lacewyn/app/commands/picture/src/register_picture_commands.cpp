#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/picture/picture_commands.h>
#include <lacewyn/commands/picture/picture_operation_service.h>
#include <lacewyn/commands/picture/picture_popups.h>
#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

using namespace picture_commands;

namespace {

// A pop-up is served while any operation of its submenu is.
CommandRow::Gate PopupGate(const ServiceRegistry &services, int submenu) {
    return [&services, submenu] {
        for (const PictureMenuItem &item : PicturePopupItems(submenu))
            if (const PictureOperation *operation = FindPictureOperation(item.id);
                operation && services.Has<PictureOperationService>(operation->key))
                return true;
        return false;
    };
}

} // namespace

void RegisterPictureCommands(CommandTable &table, PictureCommands &commands,
                             const ServiceRegistry &services) {
    commands.SetPopupMenu([&table](int submenu, QPoint at, bool rightAligned) {
        ShowPicturePopup(table, submenu, at, rightAligned);
    });
    for (int id : PictureCommands::CommandIds()) {
        CommandRow row{.run = [&commands](int command) { commands.Run(command); }};
        if (const PictureOperation *operation = FindPictureOperation(id))
            row.service = services.GateFor<PictureOperationService>(operation->key);
        else if (const int submenu = PictureCommands::PopupSubmenu(id); submenu >= 0)
            row.service = PopupGate(services, submenu);
        else if (id == kSavePictureAs)
            row.service = services.GateFor<PictureFileService>();
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
