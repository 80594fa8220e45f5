// A tool's strings for tests of the host's help services: the text of a help string is the help
// id of the tool's page.
#include <platform/module/module_strings.h>

namespace {
constexpr platform::KvModuleString kStrings[] = {
    {20001, "406"},
    {20002, "Averaging"},
};
} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);
