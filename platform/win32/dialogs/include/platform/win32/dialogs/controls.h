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

// Makes a library's own window class: a widget that is a child of parent.
using ControlFactory = QWidget *(*)(uint32_t style, const QString &text, QWidget *parent);
// Adds or replaces a class of the registry; names are matched without regard to case.
void RegisterControlClass(const QString &className, ControlFactory factory);

// Tells the control's parent of a notification, as WM_COMMAND with the control's id.
void NotifyParent(QWidget *control, uint16_t code);

// Null for a class the registry does not know. The control is a child of parent at geometry.
QWidget *CreateControl(const QString &className, uint32_t style, const QString &text, int id, QWidget *parent,
                       const QRect &geometry);

} // namespace platform::win32
