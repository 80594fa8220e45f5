/*
 * Stores fixed-size slots in a temporary file that has no name once it is open. Open must succeed
 * before slots are written or read, because the transfers use its descriptor directly. A slot's
 * number alone sets its place in the file.
 */
#include "swap_file.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace KvWA2000 {

SwapFile::~SwapFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string SwapFile::Folder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        const QString folder = cache + QStringLiteral("/lacewyn");
        if (QDir().mkpath(folder))
            return QFile::encodeName(folder).toStdString();
    }
    // An empty answer means no usable folder, never the current or root folder.
    return QFile::encodeName(QDir::tempPath()).toStdString();
}

bool SwapFile::Open() {
    // A failed first attempt is remembered too, so later calls return false without trying again.
    if (attempted_)
        return fd_ >= 0;
    attempted_ = true;
    const std::string folder = Folder();
    if (folder.empty())
        return false;
    std::string path = folder + "/velx40XXXXXX";
    // mkostemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::unlink(name.data());
    fd_ = fd;
    return true;
}

namespace {

// Loops over short transfers and interrupted calls at 64-bit offsets.
template <class Transfer, class Bytes>
bool TransferAll(Transfer transfer, int fd, Bytes bytes, int64_t count, off_t offset) {
    while (count > 0) {
        const ssize_t done = transfer(fd, bytes, static_cast<size_t>(count), offset);
        if (done < 0 && errno == EINTR)
            continue;
        // Zero counts as failure as well: pread returns it at the end of the file, and repeating
        // the call would never finish.
        if (done <= 0)
            return false;
        bytes += done;
        count -= done;
        offset += done;
    }
    return true;
}

} // namespace

bool SwapFile::WriteSlot(int32_t slot, const uint8_t *bytes, int64_t count) {
    // Slot 3 starts at byte 12288. The product is 64-bit, so slot 600000 at 2457600000 does not
    // overflow.
    return TransferAll(::pwrite, fd_, bytes, count, static_cast<off_t>(slot) * kSlotSize);
}

bool SwapFile::ReadSlot(int32_t slot, uint8_t *bytes, int64_t count) {
    return TransferAll(::pread, fd_, bytes, count, static_cast<off_t>(slot) * kSlotSize);
}

} // namespace KvWA2000
