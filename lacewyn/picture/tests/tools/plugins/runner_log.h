#pragma once
// What the runner's test tools saw, read by the tests through the plug-in's export.
#include <cstdint>

struct RunnerToolLog {
    int sets = 0; // parameters 0..3 set, in order
    int32_t ids[16] = {};
    int32_t values[16] = {};
    int begins = 0;
};
