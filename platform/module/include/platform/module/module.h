#pragma once
// Loaded libraries as modules: a module is the handle dlopen() answers; the program itself is
// dlopen(nullptr). Symbols are looked up in the module alone, never in its dependencies.
#include <platform/module/module_strings.h>

#include <dlfcn.h>
#include <string>

namespace platform {

using Module = void *;

// dlopen flags; null when the file cannot be loaded.
Module LoadModule(const std::string &path, int flags = RTLD_NOW | RTLD_LOCAL);
// Drops one load of the module; null is ignored.
void FreeModule(Module module);
// The program's own module.
Module ProgramModule();
// The module that holds address, without taking a load of it (a plug-in finding itself); null
// when no loaded module holds it.
Module ModuleOfAddress(const void *address);

// The module's file name; the program answers the target of /proc/self/exe. Empty on failure.
std::string ModuleFileName(Module module);

// The address of name when the module itself defines it, else null.
void *ModuleSymbol(Module module, const char *name);

// The module's exported string table, or null when it has none or it is not sorted.
const KvModuleStringTable *ModuleStrings(Module module);

// Copies string id of the module's table into buffer (at most size - 1 bytes, always
// terminated) and answers the bytes copied; 0 when the string is missing or nothing fits.
int LoadString(Module module, int id, char *buffer, int size);

// The module's exported dialog table, or null when it has none or it is not sorted.
const KvModuleDialogTable *ModuleDialogs(Module module);
// The bytes of the named template (FindResource of a dialog); empty when the module has none.
std::span<const uint8_t> FindModuleDialog(Module module, const char *name);

} // namespace platform
