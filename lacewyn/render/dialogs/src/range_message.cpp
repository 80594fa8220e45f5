/*
 * Reads a whole number from a text field and answers it when it lies within both inclusive limits,
 * else shows a message and hands the field back selected for retyping.
 */
#include <lacewyn/render/dialogs/range_message.h>

#include <lacewyn/appcontext.h>

namespace lacewyn {

std::optional<int> CheckedInteger(QLineEdit *field, int low, int high) {
    bool ok = false;
    // Empty text, letters and a number too big for int all clear ok, so they end in the same
    // message.
    const int value = field->text().trimmed().toInt(&ok);
    if (ok && value >= low && value <= high)
        return value;
    App().StandardMessageBox(QString::asprintf("Please enter an integer between %d and %d.", low, high),
                             MB_OK | MB_ICONEXCLAMATION);
    field->setFocus();
    field->selectAll();
    return std::nullopt;
}

} // namespace lacewyn
