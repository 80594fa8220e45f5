#pragma once
// The main window's handler of the update notice: when the background check posts its event
// to the window, the notice is shown over it.
#include <QObject>

class QWidget;

namespace lacewyn {

// Installs the handler on window; it lives as long as the window.
void WatchUpdateNotices(QWidget &window);

} // namespace lacewyn
