#pragma once
// Marks what libkvxform.so exports; everything else stays hidden. Exception classes carry it too,
// so a catch in another module matches a throw from this one.
#define KVXFORM_API __attribute__((visibility("default")))
// Members that only the static core's own tests reach; they never appear in the shared library.
#define KVXFORM_INTERNAL __attribute__((visibility("hidden")))
