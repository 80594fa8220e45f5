#pragma once
// The commands of the "Objects/Layers" menu on the current layer: new, duplicate, show or hide,
// delete, up, down, convert a text layer, resize and rotate. New, Duplicate, Delete, Resize and
// Rotate push an undo snapshot; the others only mark the project modified. Their enabling rules
// belong to the command states' one rule table; Resize and Rotate ask through the layer dialogs
// of the service registry.
#include <lacewyn/commands/command_registration.h>

#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class ServiceRegistry;

class LayerCommands {
public:
    LayerCommands(CLacewyn40Doc &doc, const ServiceRegistry &services);

    // Every command of this group with its handler, and Resize and Rotate with the gate of the
    // layer dialogs; the table's rule book gives the states.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group without asking its rules; false for other ids. Never throws:
    // failures are shown.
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
    // Rebuilds the chart from the layers, repaints and refreshes the palettes.
    void AfterChange();
    // Swaps the current layer with a neighbour through swap; the project is marked modified
    // when the order changed.
    template <typename Swap> void MoveCurrent(Swap swap);

    CLacewyn40Doc &m_doc;
    const ServiceRegistry &m_services;
};

} // namespace lacewyn
