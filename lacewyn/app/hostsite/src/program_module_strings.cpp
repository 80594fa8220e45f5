// The program's module exports its string table like a resource module, so that the host
// API reads the program's strings through the module the site names.
#include <lacewyn/services/program_strings.h>

extern "C" __attribute__((visibility("default"))) const platform::KvModuleStringTable KvModuleStrings = {
    static_cast<uint32_t>(lacewyn::ProgramStrings().size()), lacewyn::ProgramStrings().data()};
