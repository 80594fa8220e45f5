#include "host_text.h"

#include <cstring>

namespace lacewyn {

int CopyTerminated(const QByteArray &text, char *buffer, int size) {
    if (!buffer || size <= 0)
        return -1;
    qsizetype length = std::min<qsizetype>(text.size(), size - 1);
    // Step back over continuation bytes so that no character is cut in two.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, text.constData(), static_cast<size_t>(length));
    buffer[length] = 0;
    return static_cast<int>(length);
}

} // namespace lacewyn
