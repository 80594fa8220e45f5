#pragma once
// Marks what libkvblit.so exports; everything else stays hidden. Exception classes carry it too,
// so a catch in another module matches a throw from this one.
#define KVBLIT_API __attribute__((visibility("default")))
