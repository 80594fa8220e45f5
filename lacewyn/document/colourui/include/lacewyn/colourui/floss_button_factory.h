#pragma once
// Installs the real current-floss controls (swatch, stitch-kind button, symbol) in place of the
// kit's stand-ins; the program calls it once before it builds its bars.
namespace lacewyn {

__attribute__((visibility("default"))) void InstallFlossButtons();

} // namespace lacewyn
