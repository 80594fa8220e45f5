#pragma once
// Template controls as Qt widgets, by window class. Each control carries its id and class name
// as the properties "ctrlId" and "ctrlClass"; its notifications reach the parent as WM_COMMAND
// (WM_HSCROLL for a trackbar).
#include <QString>

#include <cstdint>

class QWidget;
class QRect;

namespace platform::win32 {

inline constexpr char kControlIdProperty[] = "ctrlId";
inline constexpr char kControlClassProperty[] = "ctrlClass";

// Button kinds of a BUTTON's style.
inline constexpr uint32_t BS_TYPEMASK = 0xF;
inline constexpr uint32_t BS_GROUPBOX = 7;

// Null for a class the registry does not know. The control is a child of parent at geometry.
QWidget *CreateControl(const QString &className, uint32_t style, const QString &text, int id, QWidget *parent,
                       const QRect &geometry);

} // namespace platform::win32
