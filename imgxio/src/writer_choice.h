#pragma once
// Which writer takes a source, and the colour type and depth it receives.
#include <cstdint>
#include <string>

namespace imgxio {

class Registry;

// The writer format bits acceptable for a source of `format` with `bits` bits per pixel
// (0 for a format outside the seven codes).
uint32_t WriterFormatMask(int format);
int SourceBits(int format);

struct WrittenLayout {
    bool found = false;
    int colorType = 0;
    int bits = 0;
    bool alpha = false;
};

// The first row of the writer format table with a bit in `usable` and at least `sourceBits`.
WrittenLayout ChooseWrittenLayout(uint32_t usable, int sourceBits);
// The alpha layout for `format` when the writer stores it (the caller asks HasAlpha first).
uint32_t AlphaFormatBit(int format);
WrittenLayout AlphaLayout(int format);

// The first writer that takes `mask` and whose extension mask matches the name, or -1.
int ChooseWriter(const Registry &registry, uint32_t mask, const std::string &fileName);
int ChooseWriter(const Registry &registry, uint32_t mask, const std::wstring &fileName);

} // namespace imgxio
