#pragma once
// Marks what libimgxio.so exports; everything else stays hidden. Exception classes and the
// abstract sink, source and progress classes carry it too, so that converters and callers built
// apart see one type identity.
#define IMGXIO_API __attribute__((visibility("default")))
