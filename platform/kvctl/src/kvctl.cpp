#include <platform/kvctl/kvctl.h>

namespace platform {

int InitCustomClasses(void * /*module*/) {
    return 1;
}

void FreeCustomClasses(void * /*module*/) {}

} // namespace platform
