#pragma once
// Mouse flags as the tool handlers receive them, taken from the event being handled.
namespace lacewyn {

inline constexpr unsigned MK_LBUTTON = 1;
inline constexpr unsigned MK_RBUTTON = 2;
inline constexpr unsigned MK_SHIFT = 4;
inline constexpr unsigned MK_CONTROL = 8;

} // namespace lacewyn
