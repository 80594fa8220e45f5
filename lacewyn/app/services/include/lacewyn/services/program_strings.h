#pragma once
// The program's own string table: every component's strings.inc, sorted by id at compile time.
#include <platform/module/module_strings.h>

#include <span>

namespace lacewyn {

std::span<const platform::KvModuleString> ProgramStrings();

} // namespace lacewyn
