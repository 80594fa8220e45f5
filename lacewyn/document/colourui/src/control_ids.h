#pragma once
// The dialogs name each control by its control id, so tests and help find it by that id.
#include <QString>

namespace lacewyn {

template <class T> T *Named(T *widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace lacewyn
