#pragma once
// Marks what libkvxform.so exports; everything else stays hidden. Exception classes carry it too,
// so a catch in another module matches a throw from this one.
#define KVXFORM_API __attribute__((visibility("default")))
// Private members of exported classes stay inside the library (the static core's tests reach them).
#define KVXFORM_LOCAL __attribute__((visibility("hidden")))
