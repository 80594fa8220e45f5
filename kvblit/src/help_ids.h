#pragma once
// Context-help numbers of dialog controls; the host's help viewer reads them from the property.
#include <QVariant>
#include <QWidget>

namespace kvblit {

inline void SetHelpId(QWidget *w, int id) {
    w->setProperty("helpId", id);
}

} // namespace kvblit
