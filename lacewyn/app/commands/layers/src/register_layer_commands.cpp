/*
 * Gives the command table rows that pass the invoked id on to LayerCommands::Run, with the
 * dialogs' gate added for Resize and Rotate.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/layers/layer_command_ids.h>
#include <lacewyn/commands/layers/layer_commands.h>
#include <lacewyn/commands/layers/layer_prompts.h>
#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

using namespace layer_commands;

void RegisterLayerCommands(CommandTable &table, LayerCommands &commands, const ServiceRegistry &services) {
    for (int id : LayerCommands::CommandIds()) {
        // Holds commands by reference, so it must outlive the table's rows.
        CommandRow row{.run = [&commands](int command) { commands.Run(command); }};
        if (id == kLayerResize || id == kLayerRotate)
            row.service = services.GateFor<LayerPrompts>();
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
