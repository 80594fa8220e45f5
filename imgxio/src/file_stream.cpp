/*
 * Wraps one owned file descriptor in the stream interface used by converters, with no buffer of
 * its own. OpenRead or Adopt supplies the descriptor, and Close or the destructor gives it up.
 * Interrupted reads and writes are resumed, while other system errors leave as
 * CImpExp_FileException. On a closed stream, reads and writes transfer nothing and Seek reports
 * success.
 */
#include "file_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace imgxio {

// A close error is dropped here; call Close() first where it matters, as after writing.
CImExp_FileStream::~CImExp_FileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Any earlier descriptor is closed first, so a failed open leaves the stream closed and nameless,
// not on the old file.
bool CImExp_FileStream::OpenRead(const std::string &fileName, OpenError *error) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    fileName_ = fileName;
    int fd;
    do {
        fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error)
            *error = {CImpExp_FileException::CauseFromErrno(errno), errno, fileName};
        fileName_.clear();
        return false;
    }
    fd_ = fd;
    return true;
}

// Takes ownership: the descriptor is closed by this object from now on.
void CImExp_FileStream::Adopt(int fd, const std::string &fileName) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    fileName_ = fileName;
}

void CImExp_FileStream::Close() {
    if (fd_ < 0)
        return;
    // The members are reset before closing, so a throw cannot make the destructor close the same
    // number again.
    int fd = fd_;
    fd_ = -1;
    fileName_.clear();
    if (::close(fd) != 0 && errno != EINTR)
        throw CImpExp_FileException(CImpExp_FileException::CauseFromErrno(errno), errno, {});
}

void CImExp_FileStream::Fail(int error, bool withName) const {
    throw CImpExp_FileException(CImpExp_FileException::CauseFromErrno(error), error,
                                withName ? fileName_ : std::string());
}

// Loops over short reads, so a result below count means the end of the file was reached.
uint32_t CImExp_FileStream::Read(void *buffer, uint32_t count) {
    if (fd_ < 0 || count == 0 || buffer == nullptr)
        return 0;
    auto *out = static_cast<char *>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t got = ::read(fd_, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, false);
        }
        if (got == 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

// At the end of the file this gives 0, which looks the same as a real zero byte.
uint8_t CImExp_FileStream::ReadByte() {
    uint8_t value = 0;
    Read(&value, 1);
    return value;
}

// Uses the machine's byte order: bytes 34 12 (hex) read as 0x1234 on a little-endian one.
uint16_t CImExp_FileStream::ReadWord() {
    uint16_t value = 0;
    Read(&value, 2);
    return value;
}

uint32_t CImExp_FileStream::Write(const void *buffer, uint32_t count) {
    if (fd_ < 0 || count == 0 || buffer == nullptr)
        return 0;
    auto *in = static_cast<const char *>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t put = ::write(fd_, in + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, true);
        }
        // Zero progress would repeat forever, so it is raised as a full disk with -1 for the
        // missing system error.
        if (put == 0)
            throw CImpExp_FileException(CImpExp_FileException::kDiskFull, -1, fileName_);
        done += static_cast<uint32_t>(put);
    }
    return done;
}

void CImExp_FileStream::WriteByte(const uint8_t *value) {
    Write(value, 1);
}
void CImExp_FileStream::WriteWord(const uint16_t *value) {
    Write(value, 2);
}

bool CImExp_FileStream::Seek(int32_t distance, int origin, uint32_t *newPosition) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2)
        return false;
    // A closed stream returns true but leaves newPosition unset.
    if (fd_ < 0)
        return true;
    off_t at = ::lseek(fd_, distance, kWhence[origin]);
    if (at < 0)
        Fail(errno, false);
    if (newPosition)
        *newPosition = static_cast<uint32_t>(at);
    return true;
}

uint32_t CImExp_FileStream::Tell() {
    if (fd_ < 0)
        return 0;
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0)
        Fail(errno, false);
    return static_cast<uint32_t>(at);
}

void CImExp_FileStream::Flush() {
    if (fd_ >= 0)
        ::fsync(fd_);
}

} // namespace imgxio
