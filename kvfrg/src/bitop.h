#pragma once
// Folding inverted operands into a combination code: bit (2s + d) of a code is its result.

namespace kvfrg {

inline int FoldSourceInversion(int code) {
    return ((code << 2) & 15) | ((code >> 2) & 3);
}
inline int FoldDestinationInversion(int code) {
    return ((code >> 1) & 5) | ((code & 5) << 1);
}

inline int FoldInversions(int code, bool sourceInverted, bool destinationInverted) {
    code &= 15;
    if (sourceInverted)
        code = FoldSourceInversion(code);
    if (destinationInverted)
        code = FoldDestinationInversion(code);
    return code;
}

// Codes with bit 0 set would select everything outside both shapes; the complement is stored
// and the destination is marked inverted instead.
inline int StoredCode(int folded) {
    return (folded & 1) ? 15 - folded : folded;
}

} // namespace kvfrg
