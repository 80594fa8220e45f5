/*
 * Looks up SANE options by name and reads their current values. OptionText and OptionNumber both
 * go through FindOption, check the descriptor's type and size, and only then ask the device, so
 * that the value fits the buffer passed.
 */
#include "sane_options.h"

#include <cstring>
#include <vector>

namespace twain32 {

// Writes found only on success, so callers test the index before using the descriptor.
int FindOption(SANE_Handle handle, const char *name, const SANE_Option_Descriptor **found) {
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    // Option 0 holds the number of options, itself included, so the search starts at 1.
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, i);
        if (option && option->name && std::strcmp(option->name, name) == 0 &&
            SANE_OPTION_IS_ACTIVE(option->cap)) {
            *found = option;
            return i;
        }
    }
    return -1;
}

std::string OptionText(SANE_Handle handle, const char *name) {
    const SANE_Option_Descriptor *option = nullptr;
    const int index = FindOption(handle, name, &option);
    if (index < 0 || option->type != SANE_TYPE_STRING || option->size <= 0)
        return {};
    // The extra zero byte ends the text even if the device fills the whole size.
    std::vector<char> value(size_t(option->size) + 1, '\0');
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    return value.data();
}

double OptionNumber(SANE_Handle handle, const char *name, double fallback) {
    const SANE_Option_Descriptor *option = nullptr;
    const int index = FindOption(handle, name, &option);
    // The size test turns away arrays of words, which would overrun the single word below.
    if (index < 0 || option->size != sizeof(SANE_Word) ||
        (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED))
        return fallback;
    SANE_Word word = 0;
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
        return fallback;
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : word;
}

} // namespace twain32
