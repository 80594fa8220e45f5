/*
 * Supplies message formats for registration failure codes and fills in their argument by hand,
 * without a printf-style call.
 */
#include "library_strings.h"

namespace kvapi {

const char *RegistrationMessage(int code) {
    switch (code) {
    case 48:
        return "Can't load tool DLL '%s'!";
    case 49:
        return "No entry point in tool DLL '%s'!";
    case 50:
        return "Can't register tool DLL '%s'!";
    default:
        return nullptr;
    }
}

std::string FormatOneString(std::string_view format, std::string_view argument) {
    std::string text;
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // A percent sign consumes the next character: "%%" gives "%", while "%d" or a second "%s"
        // vanishes. A lone "%" at the end is copied.
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[++i];
            if (next == 's' && !used) {
                text += argument;
                used = true;
            } else if (next == '%') {
                text += '%';
            }
            continue;
        }
        text += format[i];
    }
    return text;
}

} // namespace kvapi
