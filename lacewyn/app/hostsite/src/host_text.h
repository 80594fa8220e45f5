#pragma once
// Copying 8-bit texts into callers' buffers: UTF-8, cut only between characters, always
// terminated; a null buffer or a size of 0 or less copies nothing.
#include <QByteArray>

namespace lacewyn {

// Copies at most size - 1 bytes of text and the terminator; answers the text bytes copied, or
// -1 when nothing could be copied.
int CopyTerminated(const QByteArray &text, char *buffer, int size);

} // namespace lacewyn
