#pragma once
// Marks what libkvfrg.so exports; everything else stays hidden.
#define KVFRG_API __attribute__((visibility("default")))
