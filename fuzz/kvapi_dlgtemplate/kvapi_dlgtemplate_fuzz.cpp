// Dialog templates from plug-in modules: any bytes parse or are refused, never read past the end.
#include <platform/win32/dialogs/dialog_template.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (const auto parsed = platform::win32::ParseDialogTemplate(std::span(data, size))) {
        size_t total = 0;
        for (const auto &item : parsed->items)
            total += item.className.size() + item.text.size() + item.creationData.size();
        (void)total;
    }
    return 0;
}
