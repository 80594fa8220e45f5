/*
 * Gives the library's interface classes their shared base behaviour and turns system error numbers
 * into the file exception's cause codes. An exception keeps the cause beside the raw error and
 * file name passed to it. The read, write and progress bases carry no state across a copy, and the
 * reserved methods are inert defaults that return 0.
 */
#include <imgxio/imgxio.h>

#include <cerrno>

// Key functions of the exported interfaces live here, so their type identity is libimgxio.so's.
CImpExp_FileException::CImpExp_FileException(int cause, int osError, std::string fileName)
    : cause_(cause), osError_(osError), fileName_(std::move(fileName)) {}
CImpExp_FileException::~CImpExp_FileException() = default;
int CImpExp_FileException::Cause() const {
    return cause_;
}

// Several errors fold into one cause: ENOTDIR and ENAMETOOLONG both give kBadPath. A value without
// a case gives kGeneric.
int CImpExp_FileException::CauseFromErrno(int error) {
    switch (error) {
    case 0:
        return kNone;
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return kBadPath;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return kAccessDenied;
    case ESPIPE:
        return kBadSeek;
    case EIO:
        return kHardIO;
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    default:
        return kGeneric;
    }
}

CAbstractReadWA::CAbstractReadWA() = default;
// Takes nothing from the source, so a derived class must copy its own state.
CAbstractReadWA::CAbstractReadWA(const CAbstractReadWA &) {}
CAbstractReadWA &CAbstractReadWA::operator=(const CAbstractReadWA &) {
    return *this;
}
CAbstractReadWA::~CAbstractReadWA() = default;
int CAbstractReadWA::Reserved1(int) {
    return 0;
}
int CAbstractReadWA::Reserved2(int, int) {
    return 0;
}
int CAbstractReadWA::Reserved10(int, int, int, int, int) {
    return 0;
}

CAbstractWriteWA::CAbstractWriteWA() = default;
CAbstractWriteWA::CAbstractWriteWA(const CAbstractWriteWA &) {}
CAbstractWriteWA &CAbstractWriteWA::operator=(const CAbstractWriteWA &) {
    return *this;
}
CAbstractWriteWA::~CAbstractWriteWA() = default;
// The return value is 0 while the answer, 1, goes through `value`, which must point to a valid
// int.
int CAbstractWriteWA::Reserved1(int *value) const {
    *value = 1;
    return 0;
}
int CAbstractWriteWA::Reserved2(int, int *value) const {
    *value = 1;
    return 0;
}
int CAbstractWriteWA::Reserved10(int, int, int, int, int) const {
    return 0;
}

CProgress::CProgress() = default;
CProgress::CProgress(const CProgress &) {}
CProgress &CProgress::operator=(const CProgress &) {
    return *this;
}
CProgress::~CProgress() = default;
