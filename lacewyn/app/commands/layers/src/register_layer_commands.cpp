#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/layers/layer_commands.h>

namespace lacewyn {

void RegisterLayerCommands(CommandTable &table, LayerCommands &commands) {
    for (int id : LayerCommands::CommandIds())
        table.Register(id, CommandRow{.run = [&commands](int command) { commands.Run(command); }});
}

} // namespace lacewyn
