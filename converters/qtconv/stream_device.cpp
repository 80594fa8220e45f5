/*
 * Turns QIODevice calls into calls on an IOStream, with device position 0 at the place where the
 * stream stood when the device was built. An IOStreamException is caught in the method that meets
 * it and sets failed_, which nothing clears. Callers ask Failed() afterwards to tell a broken
 * stream from a bad picture.
 */
#include "stream_device.h"

#include <limits>

StreamDevice::StreamDevice(IOStream *stream) : stream_(stream) {
    try {
        start_ = stream_->Tell();
    } catch (const IOStreamException &) {
        failed_ = true;
    }
}

bool StreamDevice::seek(qint64 position) {
    if (position < 0 || start_ + position > std::numeric_limits<int32_t>::max())
        return false;
    try {
        if (!stream_->Seek(static_cast<int32_t>(start_ + position), 0, nullptr))
            return false;
    } catch (const IOStreamException &) {
        failed_ = true;
        return false;
    }
    return QIODevice::seek(position);
}

qint64 StreamDevice::size() const {
    try {
        // Measuring moves the stream to its end, so the old position must be put back or the next
        // read would start there.
        uint32_t here = stream_->Tell(), end = 0;
        stream_->Seek(0, 2, &end);
        stream_->Seek(static_cast<int32_t>(here), 0, nullptr);
        return static_cast<qint64>(end) - start_;
    } catch (const IOStreamException &) {
        failed_ = true;
        return 0;
    }
}

qint64 StreamDevice::readData(char *data, qint64 maxSize) {
    try {
        uint32_t count =
            static_cast<uint32_t>(std::min<qint64>(maxSize, std::numeric_limits<int32_t>::max()));
        return stream_->Read(data, count);
    } catch (const IOStreamException &) {
        failed_ = true;
        return -1;
    }
}

qint64 StreamDevice::writeData(const char *data, qint64 maxSize) {
    try {
        uint32_t count =
            static_cast<uint32_t>(std::min<qint64>(maxSize, std::numeric_limits<int32_t>::max()));
        return stream_->Write(data, count);
    } catch (const IOStreamException &) {
        failed_ = true;
        return -1;
    }
}
