#pragma once
// A QIODevice over the IOStream imgxio hands a converter, so Qt's image IO reads and writes
// through it. Stream errors become device errors; Qt code never sees an exception.
#include <imgxio/convert.h>

#include <QIODevice>

class StreamDevice final : public QIODevice {
public:
    explicit StreamDevice(IOStream *stream);
    bool isSequential() const override { return false; }
    bool seek(qint64 position) override;
    qint64 size() const override;
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    IOStream *stream_;
    qint64 start_ = 0;
    mutable bool failed_ = false;
};
