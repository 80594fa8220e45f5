#pragma once
#include <stdexcept>
#include <string>

namespace lacewyn {

// An index outside an array (flosses, back stitches, knots).
class InvalidArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A file that cannot be opened, read or written, or one that is not of its kind.
class FileException : public std::runtime_error {
public:
    enum Cause { Generic, FileNotFound, InvalidFile, AccessDenied, BadPath };
    FileException(Cause cause, const std::string &what) : std::runtime_error(what), cause_(cause) {}
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

} // namespace lacewyn
