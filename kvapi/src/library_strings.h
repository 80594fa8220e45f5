#pragma once
// The library's own texts.
#include <string>
#include <string_view>

namespace kvapi {

inline constexpr char kToolNumberMissing[] =
    "Total number of tool not specified or invalid.\n\nTo set tool "
    "number,\nuse keyword TOOLNUMBER in section\n[TOOLS] of INI file.";
inline constexpr char kToolManagerCaption[] = "Vellix API Tool Manager";
inline constexpr char kRegistrationUnknown[] = "Registration ERROR:\nUnknown internal error!";
inline constexpr char kRegistrationErrorHead[] = "Registration ERROR:\n";

// The message of a registration failure code (48, 49, 50) with one "%s", or null.
const char *RegistrationMessage(int code);

// format with its one "%s" replaced by argument; the argument is never read as a format.
std::string FormatOneString(std::string_view format, std::string_view argument);

} // namespace kvapi
