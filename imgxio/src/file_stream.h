#pragma once
// CImExp_FileStream: the IOStream over a POSIX file descriptor that imgxio hands to converters.
#include <imgxio/convert.h>

#include <string>

namespace imgxio {

struct OpenError {
    int cause = 0;
    int osError = -1;
    std::string fileName;
};

class CImExp_FileStream final : public IOStream {
public:
    CImExp_FileStream() = default;
    CImExp_FileStream(const CImExp_FileStream &) = delete;
    CImExp_FileStream &operator=(const CImExp_FileStream &) = delete;
    ~CImExp_FileStream() override;

    // Opens an existing file for reading.
    bool OpenRead(const std::string &fileName, OpenError *error = nullptr);
    // Adopts an already open descriptor (the write pipeline's temporary file).
    void Adopt(int fd, const std::string &fileName);
    // Closes; a failing close raises CImpExp_FileException.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    uint32_t Read(void *buffer, uint32_t count) override;
    uint8_t ReadByte() override;
    uint16_t ReadWord() override;
    uint32_t Write(const void *buffer, uint32_t count) override;
    void WriteByte(const uint8_t *value) override;
    void WriteWord(const uint16_t *value) override;
    bool Seek(int32_t distance, int origin, uint32_t *newPosition) override;
    uint32_t Tell() override;
    void Flush() override;

private:
    [[noreturn]] void Fail(int error, bool withName) const;
    int fd_ = -1;
    std::string fileName_;
};

} // namespace imgxio
