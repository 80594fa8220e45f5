#pragma once
// The entry points a converter module exports by name (everything else stays hidden).
#define CONVERTER_API extern "C" __attribute__((visibility("default")))
