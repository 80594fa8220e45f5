// Test tool libraries, one source for several plug-ins:
//   KVAPI_TEST_PLUGIN_TOOLS           three tools: 7- and 5-entry tables, a "-12" declarer, a group with "&"
//   KVAPI_TEST_PLUGIN_NO_ENTRY        no ToolEntryPoint
//   KVAPI_TEST_PLUGIN_FAILS           ToolEntryPoint answers 1
//   KVAPI_TEST_PLUGIN_MISSING_EXPORT  registers a tool whose entry-point string names no export
//   KVAPI_TEST_PLUGIN_GROUPS          35 tools in 35 groups; answers 0 only when the 35th is refused
#include <cstdlib>
#include <kvapi.h>
#include <platform/module/module_strings.h>

// Builds one of several plug-ins, chosen by a macro, that differ mainly in their ToolEntryPoint:
// it registers three varied tools, fails at once, names a function that does not exist, or fills
// the group table. The string table and the three callbacks are compiled into each variant.
// Registration records refer to the strings by number, and the environment decides at run time
// what TestInit answers.
#define TOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The records pass base numbers: 100, 110 and 120 start the texts of a tool, 200 its functions, so
// 203 is the function at offset 3. In the groups variant tool i has its name at 1000 + 2 * i and
// its group right after.
const platform::KvModuleString kStrings[] = {
    {100, "TestBlur"},
    {101, "&Filters"},
    {102, "&Blur softly"},
    {103, "Blurs"},
    {104, "Blurring..."},
    {110, "TestSharpen"},
    {111, "Filters"},
    {112, "Sharpen"},
    {120, "TestLevels"},
    {121, "Adjust"},
    {150, "BLURICON"},
    {200, "TestHelp"},
    {201, "TestInit"},
    {203, "TestGetParameter"},
    {400, "NotExported"},
#ifdef KVAPI_TEST_PLUGIN_GROUPS
    // clang-format off
    {1000, "Grouped0"}, {1001, "Group 0"},
    {1002, "Grouped1"}, {1003, "Group 1"},
    {1004, "Grouped2"}, {1005, "Group 2"},
    {1006, "Grouped3"}, {1007, "Group 3"},
    {1008, "Grouped4"}, {1009, "Group 4"},
    {1010, "Grouped5"}, {1011, "Group 5"},
    {1012, "Grouped6"}, {1013, "Group 6"},
    {1014, "Grouped7"}, {1015, "Group 7"},
    {1016, "Grouped8"}, {1017, "Group 8"},
    {1018, "Grouped9"}, {1019, "Group 9"},
    {1020, "Grouped10"}, {1021, "Group 10"},
    {1022, "Grouped11"}, {1023, "Group 11"},
    {1024, "Grouped12"}, {1025, "Group 12"},
    {1026, "Grouped13"}, {1027, "Group 13"},
    {1028, "Grouped14"}, {1029, "Group 14"},
    {1030, "Grouped15"}, {1031, "Group 15"},
    {1032, "Grouped16"}, {1033, "Group 16"},
    {1034, "Grouped17"}, {1035, "Group 17"},
    {1036, "Grouped18"}, {1037, "Group 18"},
    {1038, "Grouped19"}, {1039, "Group 19"},
    {1040, "Grouped20"}, {1041, "Group 20"},
    {1042, "Grouped21"}, {1043, "Group 21"},
    {1044, "Grouped22"}, {1045, "Group 22"},
    {1046, "Grouped23"}, {1047, "Group 23"},
    {1048, "Grouped24"}, {1049, "Group 24"},
    {1050, "Grouped25"}, {1051, "Group 25"},
    {1052, "Grouped26"}, {1053, "Group 26"},
    {1054, "Grouped27"}, {1055, "Group 27"},
    {1056, "Grouped28"}, {1057, "Group 28"},
    {1058, "Grouped29"}, {1059, "Group 29"},
    {1060, "Grouped30"}, {1061, "Group 30"},
    {1062, "Grouped31"}, {1063, "Group 31"},
    {1064, "Grouped32"}, {1065, "Group 32"},
    {1066, "Grouped33"}, {1067, "Group 33"},
    {1068, "Grouped34"}, {1069, "Group 34"},
// clang-format on
#endif
};

} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);

TOOL_EXPORT intptr_t TestHelp(KV_SITE *, int, KV_TOOL *) {
    return -1;
}
// Fails when the environment asks, after taking a host document reference (-21) that the
// library must give back.
TOOL_EXPORT intptr_t TestInit(KV_SITE *site, KV_TOOL *tool) {
    // This variable wins over the one below. Text that is no number gives 0, which is also the
    // answer of a normal start.
    if (const char *answer = getenv("KVAPI_TEST_INIT_ANSWER"))
        return atoi(answer);
    const char *document = getenv("KVAPI_TEST_INIT_FAILS");
    if (!document)
        return 0;
    // The address of the variable's text serves as the document object; the text itself is never
    // read, so an empty value also selects the failure.
    const void *object = document;
    VXSetParameter(site, tool, -21, 0, &object);
    return 77;
}
// Parameter 1 of TestLevels answers through here: always 42.
TOOL_EXPORT intptr_t TestGetParameter(KV_SITE *, KV_TOOL *, int, int, void *destination) {
    *static_cast<int32_t *>(destination) = 42;
    return 0;
}

#ifndef KVAPI_TEST_PLUGIN_NO_ENTRY
namespace {

// No value occurs twice within or across the fragment and method tables, so a test that reads one
// back can tell which table and slot it came from.
const uint32_t kSevenFragment[7] = {1, 2, 3, 4, 5, 6, 7};
const uint32_t kSevenMethod[7] = {11, 12, 13, 14, 15, 16, 17};
const uint32_t kSevenCaps[7] = {0, 0, 0, 0, 0x400, 0, 0x800};
const uint32_t kFiveFragment[5] = {21, 22, 23, 24, 25};
const uint32_t kFiveCaps[5] = {1, 1, 1, 1, 1};
const uint32_t kDirectCaps[5] = {4, 4, 4, 4, 4};

const KV_TOOLDLGDESC kBlurDialog = {7, 8, 1, 203, 300, 0};
const KV_TOOLDLGDESC *const kBlurDialogs[] = {&kBlurDialog, nullptr};

const KV_TOOLPARAMDESC kAcceptable = {-12, 0, 0, 1, 0, 0, 0};
const KV_TOOLPARAMDESC kStrength = {1, 5, 2, 1, 4, 4, 0};
// Two entries start at offset 8; at eight bytes each they end at 24, the private size that levels
// passes. The parameters before it sit at 0 and 4.
const KV_TOOLPARAMDESC kInputs = {-4, 0, 11, 2, 0, 8, 0};
const KV_TOOLPARAMDESC *const kLevelsParams[] = {&kAcceptable, &kStrength, &kInputs, nullptr};

} // namespace

TOOL_EXPORT int ToolEntryPoint(KV_SITE *site) {
#if defined(KVAPI_TEST_PLUGIN_FAILS)
    (void)site;
    return 1;
#elif defined(KVAPI_TEST_PLUGIN_GROUPS)
    for (int i = 0; i < 35; ++i) {
        const KV_TOOLREG reg = {0, 0,       1000 + 2 * i, 0,       200,     0,
                                8, nullptr, nullptr,      nullptr, nullptr, nullptr};
        const int answer = VXRegisterTool(site, &reg);
        // The tools with i from 0 to 33 must be accepted and the one with i = 34 must be refused
        // with exactly 99. Any other answer, an early refusal included, makes the plug-in itself
        // fail with 1.
        if (answer != (i < 34 ? 0 : 99))
            return 1;
    }
    return 0;
#elif defined(KVAPI_TEST_PLUGIN_MISSING_EXPORT)
    // Entry base 400 leads to "NotExported", a name with no function in this source. The library's
    // answer is returned unchanged, so the test sees it.
    KV_TOOLREG broken = {0, 0, 100, 0, 400, 0, 8, nullptr, nullptr, nullptr, nullptr, nullptr};
    return VXRegisterTool(site, &broken);
#else
    // The one record with a nonzero first number, and the one with seven-entry tables, matching
    // its seven type bits. The records with 0 there use five entries or null.
    const KV_TOOLREG blur = {
        0x21,         0,          100,     150,         200, 16, 1 | 2 | 4 | 8 | 16 | 32 | 64, kSevenFragment,
        kSevenMethod, kSevenCaps, nullptr, kBlurDialogs};
    const KV_TOOLREG sharpen = {0,       0,         110,     0,      200, 0, 8 | 16, kFiveFragment,
                                nullptr, kFiveCaps, nullptr, nullptr};
    const KV_TOOLREG levels = {0,  0,       120,     0,           200,           24,
                               16, nullptr, nullptr, kDirectCaps, kLevelsParams, nullptr};
    // Stops at the first refusal and returns that answer, so a later tool is not tried.
    for (const KV_TOOLREG *reg : {&blur, &sharpen, &levels})
        if (const int answer = VXRegisterTool(site, reg))
            return answer;
    return 0;
#endif
}
#endif
