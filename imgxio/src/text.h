#pragma once
// 8-bit text in imgxio is UTF-8; wide entry points take wchar_t.
#include <cstddef>
#include <string>

namespace imgxio {

std::string ToUtf8(const wchar_t *text);
std::wstring ToWide(const std::string &text);
// Copies `text` into a fixed field of `size` chars, always zero-terminated; a cut ends on a
// whole UTF-8 character.
void CopyField(char *field, size_t size, const std::string &text);
// Forces a terminating zero into a fixed field a converter filled.
inline void TerminateField(char *field, size_t size) {
    field[size - 1] = '\0';
}
// The file name without its folder.
std::string FileTitle(const std::string &path);
bool EqualsNoCase(const std::string &a, const std::string &b);

} // namespace imgxio
