#pragma once
#include <exception>

namespace Pelcodo {

// Every coding failure of the codec, encoder and decoder alike, is this one exception.
class Error : public std::exception {
public:
    const char *what() const noexcept override { return "Jpeg error"; }
};

} // namespace Pelcodo
