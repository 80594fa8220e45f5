#pragma once
// Reading a SANE device's options by name.
#include <sane/sane.h>

#include <string>

namespace twain32 {

// The option's number, or -1 when the device has no active option of that name.
int FindOption(SANE_Handle handle, const char *name, const SANE_Option_Descriptor **found);
// A string option's value; empty when there is none.
std::string OptionText(SANE_Handle handle, const char *name);
// A word option's value as a number (fixed-point options unfixed); fallback when there is none.
double OptionNumber(SANE_Handle handle, const char *name, double fallback);

} // namespace twain32
