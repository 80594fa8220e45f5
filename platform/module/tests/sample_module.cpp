// A module with a string table and one function; it links libm so a lookup of "cos" through
// its handle would find the dependency's symbol.
#include <cmath>
#include <platform/module/module_strings.h>

namespace {
const platform::KvModuleString kStrings[] = {{3, "three"}, {10, "ten"}, {42, "Forty-two"}};
}

KV_EXPORT_MODULE_STRINGS(kStrings);

extern "C" __attribute__((visibility("default"))) double SampleHalfCos(double x) {
    return std::cos(x) / 2;
}
