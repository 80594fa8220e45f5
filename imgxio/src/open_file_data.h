#pragma once
// The open dialog hook's record of one dialog, and the registry of records by dialog.
#include <cstdint>

class QFileDialog;

namespace imgxio {

class CBrowsePalette;

struct tagOPENFILEDATA {
    int32_t browserOpen = 0;
    CBrowsePalette *browser = nullptr;
};

// Each call holds the registry's lock for the map operation only.
void RegisterOpenDialog(QFileDialog *dialog, tagOPENFILEDATA *record);
tagOPENFILEDATA *FindOpenDialog(QFileDialog *dialog);
void UnregisterOpenDialog(QFileDialog *dialog);

} // namespace imgxio
