/*
 * Registers a factory that maps a floss role to a newly created colour, stitch or symbol button
 * with the given parent, and yields null for a value outside those three roles.
 */
#include <lacewyn/colourui/floss_button_factory.h>

#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/colour_controls.h>

namespace lacewyn {

void InstallFlossButtons() {
    SetFlossButtonFactory([](FlossRole role, QWidget *parent) -> CurrentFlossButton * {
        switch (role) {
        case FlossRole::Colour:
            return new CColorButton(parent);
        case FlossRole::Stitch:
            return new CStitchButton(parent);
        case FlossRole::Symbol:
            return new COneSymbol(parent);
        }
        return nullptr;
    });
}

} // namespace lacewyn
