#pragma once
// Data exchange of the option dialogs: whole numbers read from spin boxes against their range,
// floats shown with six significant digits, and the program's own writes made without
// notifying the handlers that follow the user's edits.
#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;
class QSpinBox;

namespace lacewyn {

// The whole number the text holds (surrounding blanks allowed), or nothing.
std::optional<int> ParseWholeNumber(const QString &text);
// Reads the spin's text within its range. On failure shows the standard message ("Please enter
// an integer." or "Please enter an integer between 1 and 200."), puts the focus back into the
// field with its text selected, and answers nothing.
std::optional<int> ExchangeInt(QSpinBox &spin);
// Reads a whole number from a plain edit, with "Please enter an integer." on failure.
std::optional<int> ExchangeWholeNumber(QLineEdit &edit);
// The spin's whole number within its range, or nothing; no message (handlers during typing).
std::optional<int> PeekInt(QSpinBox &spin);
// Shows text in the spin without emitting any change signal, so handlers of the user's own
// edits never see the program's writes. A number outside the range stays as shown, for the
// range check on OK to refuse.
void WriteSpinTextQuietly(QSpinBox &spin, const QString &text);
void WriteSpinQuietly(QSpinBox &spin, long long value);
// The edit field inside a spin box.
QLineEdit &SpinEdit(QSpinBox &spin);
QString FormatDialogFloat(double value);
// Replaces each occurrence of placeholder in format, in order, with the next value; surplus
// placeholders become empty.
QString FillPlaceholders(const QString &format, const QString &placeholder, const QStringList &values);

} // namespace lacewyn
