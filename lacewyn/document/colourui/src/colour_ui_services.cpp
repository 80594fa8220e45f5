/*
 * Keeps one process-wide pointer to the services; it is installed by assigning through the
 * returned reference, and ColourUi throws until that has happened.
 */
#include <lacewyn/colourui/colour_ui_services.h>

#include <stdexcept>

namespace lacewyn {

ColourUiServices *&CurrentColourUiServices() {
    static ColourUiServices *services = nullptr;
    return services;
}

ColourUiServices &ColourUi() {
    ColourUiServices *services = CurrentColourUiServices();
    if (services == nullptr)
        throw std::logic_error("no colour user-interface services installed");
    return *services;
}

} // namespace lacewyn
