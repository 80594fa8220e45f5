#pragma once
// Marks what libkvwa.so exports; everything else stays hidden. Exception classes carry it too,
// so a catch in another module matches a throw from this one.
#define KVWA_API __attribute__((visibility("default")))
