#pragma once
// The converter's windows, in a module of their own ("rdtif_windows.so") that the converter loads
// only to show one: reading a TIFF maps none of Qt's widget libraries.

#define RDTIF_WINDOWS_EXPORT extern "C" __attribute__((visibility("default")))

// The About box over `owner` (a QWidget*, may be null).
RDTIF_WINDOWS_EXPORT void RdtifShowAbout(void *owner);
using RdtifShowAboutFn = void (*)(void *owner);

// The "TIFF Tags" window with `listing`, modal over `owner`.
RDTIF_WINDOWS_EXPORT void RdtifShowDetails(void *owner, const char *listing);
using RdtifShowDetailsFn = void (*)(void *owner, const char *listing);
