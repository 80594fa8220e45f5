#pragma once
// The commands of the "Objects/Layers" menu on the current layer: new, duplicate, show or hide,
// delete, up, down, convert a text layer, resize and rotate. New, Duplicate, Delete, Resize and
// Rotate push an undo snapshot; the others only mark the project modified. Their enabling rules
// belong to the command states' one rule table; Resize and Rotate ask through the layer dialogs
// of the service registry.
#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class CommandTable;
class ServiceRegistry;

class LayerCommands {
public:
    LayerCommands(CLacewyn40Doc &doc, const ServiceRegistry &services);

    static const std::vector<int> &CommandIds();
    // Runs a command of this group; false for other ids. Never throws: failures are shown.
    bool Run(int id);

    void NewLayer();
    void Duplicate();
    void ShowHide();
    void Delete();
    void Up();
    void Down();
    void ConvertText();
    void Resize();
    void Rotate();

private:
    void RunUnguarded(int id);
    // Rebuilds the chart from the layers, repaints and refreshes the palettes.
    void AfterChange();
    // Swaps the current layer with a neighbour through swap; the project is marked modified
    // when the order changed.
    template <typename Swap> void MoveCurrent(Swap swap);

    CLacewyn40Doc &m_doc;
    const ServiceRegistry &m_services;
};

// Registers every command of the group as one row of the program's command table: the handler,
// and for Resize and Rotate the gate of the layer dialogs.
void RegisterLayerCommands(CommandTable &table, LayerCommands &commands, const ServiceRegistry &services);

} // namespace lacewyn
