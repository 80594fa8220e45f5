#pragma once
// Named values attached to a window, dropped when the window is destroyed.
#include <QObject>

namespace platform::win32 {

// false for a null window.
bool SetProp(QObject *window, const char *name, void *value);
void *GetProp(const QObject *window, const char *name);
void *RemoveProp(QObject *window, const char *name);

} // namespace platform::win32
